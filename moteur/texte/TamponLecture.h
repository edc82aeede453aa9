// Fenêtre sur le texte d'un script : les octets sont repérés par leur position depuis le début
// du texte, et seuls ceux qu'on retient encore restent en mémoire quand la fenêtre avance.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace morvelle {

class SourceOctets;

class TamponLecture {
 public:
  static constexpr std::size_t tailleBlocDefaut = 1 << 20;

  // `tailleBloc` : octets demandés à chaque lecture (les tests en prennent de tout petits pour
  // couper le texte partout).
  explicit TamponLecture(SourceOctets& source, std::size_t tailleBloc = tailleBlocDefaut);

  // Premier octet en mémoire et fin des octets lus, en positions du texte.
  std::uint64_t base() const { return base_; }
  std::uint64_t fin() const { return base_ + taille_; }
  bool finTexte() const { return finTexte_; }
  const char* Adresse(std::uint64_t pos) const { return donnees_.data() + (pos - base_); }
  // Octets encore en mémoire, déjà lus, réécrits à longueur égale (les chiffres d'une date
  // décalée) : la sortie les copie ensuite comme les autres, et rien ne les relit comme texte lu.
  char* AdresseEcriture(std::uint64_t pos) { return donnees_.data() + (pos - base_); }

  // Lit un bloc de plus ; les octets avant `garder` peuvent être oubliés. Faux à la fin du texte.
  bool Remplir(std::uint64_t garder);

 private:
  SourceOctets& source_;
  std::size_t tailleBloc_;
  std::vector<char> donnees_;
  std::uint64_t base_ = 0;
  std::size_t taille_ = 0;
  bool finTexte_ = false;
};

}  // namespace morvelle
