// Fichiers d'un dossier d'export (mydumper et ses semblables), sans ses sous-dossiers : les scripts
// (*.sql, *.sql.gz, *.sql.zst, casse ASCII indifférente) dans l'ordre où leurs définitions se
// lisent — ceux dont le nom finit par -schema.sql (.gz, .zst) d'abord, puis les autres, chaque
// groupe dans l'ordre des noms — et les autres fichiers ordinaires, qu'une mise à jour recopie.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace morvelle {

class ContenuDossier {
 public:
  struct Fichier {
    std::string nom;
    std::uint64_t taille = 0;
    bool definitions = false;  // nom en -schema.sql : lu d'abord
  };

  // Lève ErreurFichier (dossier introuvable, illisible, ou qui n'est pas un dossier).
  explicit ContenuDossier(std::filesystem::path dossier);

  const std::filesystem::path& dossier() const { return dossier_; }
  const std::vector<Fichier>& scripts() const { return scripts_; }
  const std::vector<Fichier>& autres() const { return autres_; }
  std::filesystem::path Chemin(const Fichier& fichier) const { return dossier_ / fichier.nom; }

  static bool EstScript(std::string_view nom);
  static bool EstDefinitions(std::string_view nom);
  // Vrai quand `chemin` nomme un dossier (au bout de ses liens symboliques).
  static bool EstDossier(const std::filesystem::path& chemin);

 private:
  std::filesystem::path dossier_;
  std::vector<Fichier> scripts_;
  std::vector<Fichier> autres_;
};

}  // namespace morvelle
