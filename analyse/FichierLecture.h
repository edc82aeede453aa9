// Lecture d'un script ligne à ligne : fin de ligne LF ou CR LF, CR isolé supprimé, Ctrl-Z en
// tête de ligne comme fin du texte. Tampon propre, pas d'allocation par ligne en régime établi.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace morvelle {

class FichierLecture {
 public:
  FichierLecture() = default;
  explicit FichierLecture(std::filesystem::path chemin) : chemin_(std::move(chemin)) {}
  ~FichierLecture();
  FichierLecture(const FichierLecture&) = delete;
  FichierLecture& operator=(const FichierLecture&) = delete;

  void Lier(std::filesystem::path chemin);
  const std::filesystem::path& chemin() const { return chemin_; }

  // Lève ErreurFichier. Un fichier encore ouvert est d'abord fermé.
  void Ouvrir();
  void Fermer();
  bool EstOuvert() const { return fichier_ != nullptr; }

  // Vrai quand plus rien n'est à lire ou que la ligne suivante commence par Ctrl-Z.
  bool FinFichier();
  // La ligne suivante, sans sa fin de ligne ; valable jusqu'à la lecture suivante.
  std::string_view LireLigne();
  // La même ligne telle qu'elle est dans le fichier, CR compris (celui d'un CR LF final aussi),
  // sans le LF ; valable jusqu'à la lecture suivante. Pour les sauts de ligne qui sont des
  // données (dans une chaîne) et doivent ressortir tels quels.
  std::string_view DerniereLigneBrute() const { return {tampon_.data() + debutBrut_, longueurBrute_}; }
  bool DerniereFinParLF() const { return finParLF_; }

  std::uint64_t OctetsLus() const { return octetsLus_; }
  std::uint64_t Taille() const { return taille_; }

 private:
  bool Remplir();  // faux en fin de fichier

  std::filesystem::path chemin_;
  std::FILE* fichier_ = nullptr;
  std::vector<char> tampon_;
  std::size_t debut_ = 0;  // prochain octet à lire dans le tampon
  std::size_t fin_ = 0;    // fin des octets valides du tampon
  bool finAtteinte_ = false;
  bool finMarquee_ = false;  // Ctrl-Z vu en tête de ligne
  std::string ligne_;        // pour les lignes à cheval sur deux remplissages ou porteuses de CR
  std::size_t debutBrut_ = 0;
  std::size_t longueurBrute_ = 0;
  bool finParLF_ = false;
  std::uint64_t octetsLus_ = 0;
  std::uint64_t taille_ = 0;
};

}  // namespace morvelle
