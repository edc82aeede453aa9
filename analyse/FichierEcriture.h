// Écriture du script de sortie : chaque ligne finit par CR LF. Le texte va dans un fichier
// temporaire du dossier de la cible, qui ne remplace la cible qu'à Valider() : lire et écrire le
// même fichier ne perd rien, et un parcours qui échoue laisse la cible intacte.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace morvelle {

class FichierEcriture {
 public:
  FichierEcriture() = default;
  explicit FichierEcriture(std::filesystem::path cible) : cible_(std::move(cible)) {}
  ~FichierEcriture();  // abandonne ce qui n'a pas été validé
  FichierEcriture(const FichierEcriture&) = delete;
  FichierEcriture& operator=(const FichierEcriture&) = delete;

  void Lier(std::filesystem::path cible);
  const std::filesystem::path& cible() const { return cible_; }
  // La cible « - » désigne la sortie standard, écrite directement.
  bool VersSortieStandard() const { return cible_ == "-"; }

  void Ouvrir();  // lève ErreurFichier
  void EcrireLigne(std::string_view ligne);
  void Valider();     // vide le tampon, ferme, remplace la cible ; lève ErreurFichier
  void Abandonner();  // ferme et supprime le temporaire ; ne lève rien

 private:
  void Ecrire(const char* octets, std::size_t n);
  void Echec(int numero);

  std::filesystem::path cible_;
  std::filesystem::path temporaire_;
  std::FILE* fichier_ = nullptr;
  std::string tampon_;
};

}  // namespace morvelle
