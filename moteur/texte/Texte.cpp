/*
 * Trims, compares and searches raw bytes, folding case for ASCII letters only. Trimming returns
 * views into the argument, so they live no longer than its bytes. The searches test the first
 * letter, then let CommencePar check the whole word.
 */
#include "moteur/texte/Texte.h"

#include <algorithm>

namespace morvelle {

std::string_view RognerGauche(std::string_view texte) {
  std::size_t i = 0;
  while (i < texte.size() && EstBlanc(texte[i])) ++i;
  return texte.substr(i);
}

std::size_t SauterBlancs(std::string_view texte, std::size_t pos) {
  while (pos < texte.size() && EstBlanc(texte[pos])) ++pos;
  return pos;
}

std::string_view RognerDroite(std::string_view texte) {
  std::size_t n = texte.size();
  while (n > 0 && EstBlanc(texte[n - 1])) --n;
  return texte.substr(0, n);
}

std::string_view Rogner(std::string_view texte) { return RognerDroite(RognerGauche(texte)); }

bool CommencePar(std::string_view texte, std::string_view motMaj) {
  if (texte.size() < motMaj.size()) return false;
  // Only `texte` is folded: a lowercase letter in motMaj can never match.
  for (std::size_t i = 0; i < motMaj.size(); ++i)
    if (Majuscule(texte[i]) != motMaj[i]) return false;
  return true;
}

bool EgalSansCasse(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Majuscule(a[i]) != Majuscule(b[i])) return false;
  return true;
}

bool FinitParSansCasse(std::string_view texte, std::string_view fin) {
  // The size test comes first because the subtraction would wrap for a text shorter than `fin`.
  return texte.size() >= fin.size() && EgalSansCasse(texte.substr(texte.size() - fin.size()), fin);
}

std::size_t CompterCar(std::string_view texte, std::string_view cherche) {
  if (cherche.size() != 1) return 0;
  return static_cast<std::size_t>(std::count(texte.begin(), texte.end(), cherche[0]));
}

std::size_t ChercherSansCasse(std::string_view texte, std::string_view motMaj, std::size_t debut) {
  if (motMaj.empty()) return std::string_view::npos;
  // Written as a sum so that a text shorter than the word ends the loop at once; size() - size()
  // would wrap.
  for (std::size_t i = debut; i + motMaj.size() <= texte.size(); ++i)
    if (Majuscule(texte[i]) == motMaj[0] && CommencePar(texte.substr(i), motMaj)) return i;
  return std::string_view::npos;
}

std::size_t ChercherMot(std::string_view texte, std::string_view motMaj, std::size_t debut) {
  if (motMaj.empty()) return std::string_view::npos;
  for (std::size_t i = debut; i + motMaj.size() <= texte.size(); ++i) {
    if (Majuscule(texte[i]) != motMaj[0]) continue;
    // Looking for DATE in "UPDATE date", position 2 is refused because P precedes it, and 7 is
    // returned. The test after the word refuses "date_fin" in the same way.
    if (i > 0 && EstCarIdentifiant(texte[i - 1])) continue;
    if (!CommencePar(texte.substr(i), motMaj)) continue;
    std::size_t apres = i + motMaj.size();
    if (apres < texte.size() && EstCarIdentifiant(texte[apres])) continue;
    return i;
  }
  return std::string_view::npos;
}

}  // namespace morvelle
