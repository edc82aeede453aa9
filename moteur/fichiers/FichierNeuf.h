// Fichier neuf qui prendra la place d'une cible : créé sans nom dans le dossier de la cible
// (O_TMPFILE) et nommé seulement à Nommer(), si bien qu'un processus tué, même par SIGKILL, ne
// laisse rien derrière lui. Où le système de fichiers ne connaît pas les fichiers sans nom, un
// temporaire au nom court (.mv-XXXXXX), indépendant du nom de la cible, en tient lieu et
// disparaît à chaque échec.
#pragma once

#include <sys/types.h>

#include <filesystem>

namespace morvelle {

class FichierNeuf {
 public:
  // `anonymeAutorise` faux impose le temporaire nommé, le chemin des systèmes de fichiers sans
  // O_TMPFILE.
  explicit FichierNeuf(bool anonymeAutorise = true) : anonymeAutorise_(anonymeAutorise) {}
  ~FichierNeuf() { Supprimer(); }
  FichierNeuf(const FichierNeuf&) = delete;
  FichierNeuf& operator=(const FichierNeuf&) = delete;

  // Crée le fichier dans le dossier de `cible`, avec `droits` avant umask. Lève ErreurFichier.
  void Creer(const std::filesystem::path& cible, mode_t droits);
  int fd() const { return fd_; }
  bool anonyme() const { return anonyme_; }

  // Ferme le fichier et le met à la place de la cible, d'un seul rename. Lève ErreurFichier ; rien
  // ne reste du fichier neuf après un échec.
  void Nommer();
  // Ferme et fait disparaître le fichier neuf ; la cible ne bouge pas.
  void Supprimer() noexcept;

 private:
  void Echouer(int numero);  // supprime, puis lève ErreurFichier

  bool anonymeAutorise_;
  std::filesystem::path cible_;
  std::filesystem::path temporaire_;  // vide tant que le fichier n'a pas de nom
  int fd_ = -1;
  bool anonyme_ = false;
};

}  // namespace morvelle
