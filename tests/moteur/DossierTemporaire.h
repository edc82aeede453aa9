// Dossier jetable créé par mkdtemp sous $TMPDIR (ou /tmp), où un test écrit ses petits scripts ;
// supprimé avec tout son contenu à la fin.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace morvelle::test {

class DossierTemporaire {
 public:
  DossierTemporaire() {
    const char* tmp = std::getenv("TMPDIR");
    std::string modele = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/morvelle-tests-XXXXXX";
    if (mkdtemp(modele.data()) == nullptr) throw std::runtime_error("mkdtemp impossible : " + modele);
    racine_ = modele;
  }
  ~DossierTemporaire() {
    std::error_code ec;
    // Un test de droits peut avoir laissé un sous-dossier fermé : on le rouvre pour le supprimer.
    std::filesystem::permissions(racine_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    for (auto it = std::filesystem::recursive_directory_iterator(racine_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      if (it->is_directory(ec) && !it->is_symlink(ec))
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
    if (!f) throw std::runtime_error("écriture impossible : " + chemin.string());
    return chemin;
  }

  static std::string Lire(const std::filesystem::path& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }

  // Entrées du dossier et de ses sous-dossiers, relatives à la racine : un fichier temporaire
  // oublié s'y verrait.
  std::set<std::string> Contenu() const {
    std::set<std::string> noms;
    for (auto it = std::filesystem::recursive_directory_iterator(racine_);
         it != std::filesystem::recursive_directory_iterator(); ++it)
      noms.insert(it->path().lexically_relative(racine_).string());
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
