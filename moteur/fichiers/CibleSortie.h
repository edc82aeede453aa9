// Où la sortie s'écrit, établi une fois à l'ouverture. Le nom est suivi de lien en lien par des
// descripteurs de dossiers (O_PATH) : le fichier neuf se crée, se nomme et remplace la cible
// dans le dossier trouvé au départ, même si un dossier du chemin change ensuite. Un lien de /proc
// vers un descripteur ouvert (/dev/stdout, /dev//stdout, /dev/fd/N, /proc/self/fd/N,
// /proc/thread-self/fd/N…) est reconnu à l'identité de son dossier et du fichier, non à son
// texte : la sortie s'écrit dans ce descripteur, là où la redirection du shell l'attend.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "moteur/fichiers/EmpreinteFichier.h"

namespace morvelle {

class CibleSortie {
 public:
  enum class Genre {
    descripteur,  // un descripteur déjà ouvert, écrit tel quel (à sa position, en ajout après >>)
    enPlace,      // tube, FIFO, périphérique caractère, terminal : ouvert ici, écrit au fil de l'eau
    remplacement  // fichier ordinaire, existant ou non : un fichier neuf prend sa place à la fin
  };

  CibleSortie() = default;
  ~CibleSortie();
  CibleSortie(const CibleSortie&) = delete;
  CibleSortie& operator=(const CibleSortie&) = delete;

  // « - » : la sortie standard. Refuse une socket, un périphérique bloc, un dossier, et une cible
  // existante qu'on ne pourrait pas remplacer (droits, dossier à sticky bit), avant tout écrit.
  // Lève ErreurFichier.
  void Resoudre(const std::filesystem::path& chemin);

  Genre genre() const { return genre_; }
  // Descripteur à écrire (descripteur, enPlace) ; -1 pour un remplacement.
  int fd() const { return fd_; }
  // Le descripteur ne rend la main qu'une fois prêt : chaque écriture attend d'abord (poll).
  bool attendre() const { return attendre_; }
  // Remplacement : le dossier (O_PATH) et le nom, dans ce dossier, du fichier à remplacer.
  int dossier() const { return dossier_; }
  const std::string& nom() const { return nom_; }
  // Remplacement d'un fichier existant : tel qu'il était à l'ouverture.
  const std::optional<EmpreinteFichier>& existante() const { return existante_; }
  // Le fichier qui recevra les octets, quand il existe déjà.
  const std::optional<EmpreinteFichier>& identite() const { return identite_; }

  // Remplacement : lève ErreurFichier (« La cible a été modifiée pendant le traitement ») quand
  // la cible n'est plus celle de l'ouverture (autre fichier, taille ou dates changées, créée ou
  // supprimée entre-temps).
  void VerifierAvantRemplacement() const;

 private:
  void Fermer() noexcept;
  void ResoudreChemin(const std::filesystem::path& chemin);
  // Le lien `nom_` de /proc, dans `dossier_`.
  void ResoudreLienProc(const std::filesystem::path& chemin);
  void PrendreDescripteur(int fd, const char* lien, int dossierLien, const std::filesystem::path& chemin);
  void OuvrirEnPlace(const struct stat& st, const std::filesystem::path& chemin);
  void PreparerRemplacement(const struct stat* st, const std::filesystem::path& chemin);

  Genre genre_ = Genre::remplacement;
  int fd_ = -1;
  bool possede_ = false;  // fd_ ouvert ici, fermé avec la cible
  bool attendre_ = false;
  int dossier_ = -1;
  std::string nom_;
  std::optional<EmpreinteFichier> existante_;
  std::optional<EmpreinteFichier> identite_;
};

}  // namespace morvelle
