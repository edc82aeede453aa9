// Lecture d'un script en gros blocs : fichier ordinaire, tube, entrée standard (« - »), ou
// fichier compressé (.gz, .zst) décompressé au fil de la lecture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "moteur/fichiers/EmpreinteFichier.h"

#include "moteur/texte/SourceOctets.h"

namespace morvelle {

class SourceScript : public SourceOctets {
 public:
  // Définis avec l'état, que l'en-tête ne connaît pas.
  SourceScript();
  explicit SourceScript(std::filesystem::path chemin);
  // Texte déjà en mémoire, rendu tel quel (ni fichier ni décompression) : les cibles de fuzzing
  // passent ainsi par le moteur sans toucher au disque. Il se relit, sa taille est connue, et ses
  // octets doivent vivre autant que la source.
  struct EnMemoire {
    std::string_view texte;
  };
  explicit SourceScript(EnMemoire memoire);
  ~SourceScript() override;
  SourceScript(const SourceScript&) = delete;
  SourceScript& operator=(const SourceScript&) = delete;

  const std::filesystem::path& chemin() const { return chemin_; }

  // Lève ErreurFichier. Une source encore ouverte est d'abord fermée.
  void Ouvrir();
  // Jusqu'à `n` octets du texte (décompressé), 0 à la fin. Lève ErreurFichier (un fichier
  // compressé corrompu ou tronqué en est un échec).
  std::size_t Lire(char* dest, std::size_t n) override;
  // À la fin d'un parcours : lève ErreurFichier (« Le script a été modifié pendant sa lecture »)
  // quand le fichier a changé depuis Ouvrir() (taille, dates du contenu et de l'inode), ou que
  // son nom désigne désormais un autre fichier. Un second Ouvrir() vérifie de même que le
  // fichier est celui de la première lecture, inchangé.
  void VerifierInchange() const;
  // Ferme le fichier ; ce que disent les trois fonctions suivantes reste jusqu'au prochain Ouvrir().
  void Fermer() noexcept;

  // Un fichier ordinaire se relit ; un tube ou l'entrée standard ne se lit qu'une fois.
  bool Relisible() const;
  // Octets du fichier lus jusqu'ici (compressés pour un .gz ou un .zst) et sa taille (0 quand
  // elle n'est pas connue) : l'avancement suit ce qui est lu sur le disque.
  std::uint64_t OctetsLus() const;
  std::uint64_t Taille() const;

 private:
  struct Etat;
  std::filesystem::path chemin_;
  const char* memoire_ = nullptr;  // texte en mémoire, quand la source n'est pas un fichier
  std::size_t tailleMemoire_ = 0;
  std::optional<EmpreinteFichier> premiere_;  // fichier ordinaire tel qu'à sa première ouverture
  std::unique_ptr<Etat> etat_;
};

}  // namespace morvelle
