// Zones citées du SQL : chaînes '…' (doublement '' et, selon le dialecte, barre oblique
// inverse), identifiants "…" et `…`, et commentaires -- et /* */. Leur contenu n'est ni une
// parenthèse ni un séparateur : une apostrophe dans « -- c'est fini » n'ouvre pas de chaîne.
#pragma once

#include <cstddef>
#include <string_view>

namespace morvelle {

// Ensemble d'octets, pour sauter d'un coup ceux qui ne demandent rien : les boucles de lecture
// passent sur chaque octet de scripts de plusieurs gigaoctets.
class EnsembleOctets {
 public:
  constexpr explicit EnsembleOctets(std::string_view octets) {
    for (char c : octets) dedans_[static_cast<unsigned char>(c)] = true;
  }
  constexpr bool Contient(char c) const { return dedans_[static_cast<unsigned char>(c)]; }
  // Premier octet de l'ensemble à partir de `pos`, ou texte.size().
  constexpr std::size_t Prochain(std::string_view texte, std::size_t pos) const {
    while (pos < texte.size() && !Contient(texte[pos])) ++pos;
    return pos;
  }

 private:
  bool dedans_[256] = {};
};

constexpr bool OuvreCitation(char c) { return c == '\'' || c == '"' || c == '`'; }

// `texte[pos]` ouvre la zone ; rend la position qui suit sa fermeture, ou texte.size() quand elle
// ne se ferme pas.
std::size_t SauterCitation(std::string_view texte, std::size_t pos, bool antislash);

// `texte[pos]` commence-t-il un commentaire (-- ou /*) ?
constexpr bool OuvreCommentaire(std::string_view texte, std::size_t pos) {
  return pos + 1 < texte.size() &&
         ((texte[pos] == '-' && texte[pos + 1] == '-') || (texte[pos] == '/' && texte[pos + 1] == '*'));
}

// `texte[pos]` commence un commentaire ; rend la position qui le suit : la fin de `finLigne`
// (fin de la ligne de texte où il se trouve) pour --, après « */ » pour /* (ou texte.size()).
std::size_t SauterCommentaire(std::string_view texte, std::size_t pos, std::size_t finLigne);

// Saute la chaîne, l'identifiant cité ou le commentaire qui commence à `pos` et rend la position
// qui le suit ; rend `pos` quand rien n'y commence. `finLigne()` donne la borne d'un commentaire
// -- : elle n'est calculée que s'il y en a un, l'appel se faisant pour chaque octet.
template <typename FinLigne>
std::size_t SauterCiteOuCommentaire(std::string_view texte, std::size_t pos, bool antislash, FinLigne&& finLigne) {
  const char c = texte[pos];
  if (OuvreCitation(c)) return SauterCitation(texte, pos, antislash);
  if ((c == '-' || c == '/') && OuvreCommentaire(texte, pos)) return SauterCommentaire(texte, pos, finLigne());
  return pos;
}

// Fin d'un nom : le premier blanc ou l'octet `arret`, hors des guillemets d'identifiant et des
// crochets, qui peuvent contenir des blancs, des virgules et des parenthèses.
std::size_t FinNom(std::string_view texte, std::size_t pos, char arret, bool antislash);

// Suit l'état des zones citées et des parenthèses au fil d'un texte lu par morceaux (une
// instruction, ligne après ligne). Un guillemet doublé ferme puis rouvre la zone : l'état reste
// juste sans regarder l'octet suivant, qui peut être sur la ligne d'après.
class SuiviCitations {
 public:
  explicit SuiviCitations(bool antislash = true) : antislash_(antislash) {}
  // Une nouvelle ligne commence à `debut` : un commentaire -- s'arrête là, et ce début sépare
  // les mots (les lignes sont jointes sans rien entre elles).
  void CommencerLigne(std::size_t debut);
  // Parcourt texte[depuis, fin), un morceau de la ligne en cours ; `texte` est le texte entier
  // lu jusque-là, pour voir l'octet qui précède un mot.
  void Avancer(std::string_view texte, std::size_t depuis);

  // Une chaîne ou un identifiant cité reste ouvert (un commentaire /* */ n'en est pas un).
  bool DansCitation() const { return zone_ == '\'' || zone_ == '"' || zone_ == '`'; }
  bool DansCommentaire() const { return zone_ == '*'; }
  // Où commence le commentaire -- de la dernière ligne parcourue, ou npos : ce qui le suit ne
  // compte pas pour savoir par quoi la ligne finit.
  std::size_t DebutCommentaireLigne() const { return debutCommentaireLigne_; }
  long nbOuvr() const { return nbOuvr_; }
  long nbFerm() const { return nbFerm_; }
  // Une « ( » est venue après le mot VALUES, hors citations.
  bool ParentheseApresValues() const { return parentheseApresValues_; }

 private:
  bool antislash_;
  // Octet qui a ouvert la zone en cours ('*' pour /* */, '-' pour --), 0 hors citation.
  char zone_ = 0;
  std::size_t debutLigne_ = 0;
  bool echappe_ = false;
  std::size_t debutCommentaireLigne_ = std::string_view::npos;
  long nbOuvr_ = 0;
  long nbFerm_ = 0;
  bool valuesVu_ = false;
  bool parentheseApresValues_ = false;
};

}  // namespace morvelle
