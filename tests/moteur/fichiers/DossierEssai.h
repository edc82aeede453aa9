// Dossier jetable créé par mkdtemp sous $TMPDIR (ou /tmp), supprimé avec tout son contenu à la
// fin du test : les tests des fichiers n'écrivent nulle part ailleurs.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

namespace morvelle::test {

class DossierEssai {
 public:
  DossierEssai() {
    const char* tmp = std::getenv("TMPDIR");
    std::string modele = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/morvelle-fichiers-XXXXXX";
    if (mkdtemp(modele.data()) == nullptr) throw std::runtime_error("mkdtemp impossible : " + modele);
    racine_ = modele;
  }
  ~DossierEssai() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Un test de droits peut avoir fermé un sous-dossier : on le rouvre pour le vider.
    for (auto it = fs::recursive_directory_iterator(racine_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->is_directory(ec) && !it->is_symlink(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(racine_, ec);
  }
  DossierEssai(const DossierEssai&) = delete;
  DossierEssai& operator=(const DossierEssai&) = delete;

  const std::filesystem::path& racine() const { return racine_; }
  std::filesystem::path Chemin(std::string_view nom) const { return racine_ / nom; }

  // Écrit les octets tels quels.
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

  // Entrées du dossier et de ses sous-dossiers, relatives à la racine : un temporaire oublié
  // s'y verrait.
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

}  // namespace morvelle::test
