// Fichier neuf qui prendra la place d'une cible : créé sans nom dans le dossier de la cible
// (O_TMPFILE) et nommé seulement à Nommer(), si bien qu'un processus tué, même par SIGKILL, ne
// laisse rien derrière lui. Où le système de fichiers ne connaît pas les fichiers sans nom, un
// temporaire au nom court (.mv-XXXXXX), indépendant du nom de la cible, en tient lieu : il
// disparaît à chaque échec et à chaque arrêt par un signal que le programme reçoit, mais un
// SIGKILL (ou une coupure de courant) le laisse, de la taille écrite jusque-là.
// Tout se fait relativement au descripteur du dossier donné à Creer() : le fichier se crée, se
// nomme et remplace la cible dans ce dossier-là, quoi qu'il arrive ensuite à son chemin.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>

namespace morvelle {

class FichierNeuf {
 public:
  // `anonymeAutorise` faux impose le temporaire nommé, le chemin des systèmes de fichiers sans
  // O_TMPFILE.
  explicit FichierNeuf(bool anonymeAutorise = true) : anonymeAutorise_(anonymeAutorise) {}
  ~FichierNeuf() { Supprimer(); }
  FichierNeuf(const FichierNeuf&) = delete;
  FichierNeuf& operator=(const FichierNeuf&) = delete;

  // Crée le fichier dans `dossier` (un descripteur de dossier, gardé en copie), qui prendra le
  // nom `nom`, avec `droits` avant umask. `remplace` : un fichier de ce nom existe et sera
  // remplacé ; faux, le nom doit rester libre jusqu'à Nommer(). Lève ErreurFichier.
  void Creer(int dossier, const std::string& nom, mode_t droits, bool remplace);
  // Le même, dans le dossier de `cible`, selon qu'elle existe déjà.
  void Creer(const std::filesystem::path& cible, mode_t droits);
  int fd() const { return fd_; }
  bool anonyme() const { return anonyme_; }

  // Ferme le fichier et le met à la place de la cible d'un seul rename. Une cible existante
  // n'est remplacée qu'une fois le fichier neuf sur le disque (fsync), et le dossier y est mis
  // après le rename : après une coupure de courant, elle est l'ancienne ou la nouvelle, entière.
  // Un nouveau nom ne l'est pas : il n'y avait rien à perdre. `avantRemplacement`, appelé juste avant, peut encore
  // lever pour tout abandonner. Un nom qui devait rester libre et ne l'est plus lève « La cible a
  // été modifiée pendant le traitement ». Lève ErreurFichier ; rien ne reste du fichier neuf
  // après un échec.
  void Nommer(const std::function<void()>& avantRemplacement = {});
  // Ferme et fait disparaître le fichier neuf ; la cible ne bouge pas.
  void Supprimer() noexcept;

 private:
  [[noreturn]] void Echouer(int numero);  // supprime, puis lève ErreurFichier
  [[noreturn]] void EchouerCibleModifiee();
  std::string LierATemporaire();  // fichier sans nom : un nom temporaire, libre, dans le dossier
  void Renommer();
  void Fermer();

  bool anonymeAutorise_;
  int dossier_ = -1;
  std::string nom_;
  bool remplace_ = false;
  std::string temporaire_;  // vide tant que le fichier n'a pas de nom
  int fd_ = -1;
  bool anonyme_ = false;
};

}  // namespace morvelle
