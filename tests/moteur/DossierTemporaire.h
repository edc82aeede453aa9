// Dossier jetable où un test écrit ses petits scripts, supprimé avec tout son contenu à la fin.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace morvelle::test {

class DossierTemporaire {
 public:
  DossierTemporaire() {
    static std::atomic<int> compteur{0};
    racine_ = std::filesystem::temp_directory_path() /
              ("morvelle-tests-" + std::to_string(getpid()) + "-" + std::to_string(compteur++));
    std::filesystem::remove_all(racine_);
    std::filesystem::create_directories(racine_);
  }
  ~DossierTemporaire() {
    std::error_code ec;
    // Un test de droits peut avoir laissé un sous-dossier fermé : on le rouvre pour le supprimer.
    std::filesystem::permissions(racine_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    for (auto it = std::filesystem::recursive_directory_iterator(racine_, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                   ec);
    std::filesystem::remove_all(racine_, ec);
  }
  DossierTemporaire(const DossierTemporaire&) = delete;
  DossierTemporaire& operator=(const DossierTemporaire&) = delete;

  const std::filesystem::path& racine() const { return racine_; }
  std::filesystem::path Chemin(std::string_view nom) const { return racine_ / nom; }

  // Écrit les octets tels quels (aucune conversion des fins de ligne).
  std::filesystem::path Ecrire(std::string_view nom, std::string_view octets) const {
    std::filesystem::path chemin = Chemin(nom);
    std::ofstream f(chemin, std::ios::binary | std::ios::trunc);
    f.write(octets.data(), static_cast<std::streamsize>(octets.size()));
    return chemin;
  }

  static std::string Lire(const std::filesystem::path& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }

  // Noms des entrées du dossier : un fichier temporaire oublié s'y verrait.
  std::set<std::string> Contenu() const {
    std::set<std::string> noms;
    for (const auto& entree : std::filesystem::directory_iterator(racine_)) noms.insert(entree.path().filename());
    return noms;
  }

 private:
  std::filesystem::path racine_;
};

// Lignes jointes par CR LF, chacune terminée : ce que le moteur écrit pour ces lignes.
inline std::string AvecCrLf(const std::vector<std::string>& lignes) {
  std::string texte;
  for (const std::string& l : lignes) texte += l + "\r\n";
  return texte;
}

}  // namespace morvelle::test
