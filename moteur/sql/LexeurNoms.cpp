/*
 * Walks a name byte by byte, remembering which closing quote is awaited, to build its comparison
 * key or find its last part.
 */
#include "moteur/sql/LexeurNoms.h"

#include "moteur/texte/Texte.h"

namespace morvelle {

namespace {

constexpr char Fermeture(char c) {
  if (c == '"' || c == '`') return c;
  return c == '[' ? ']' : 0;
}

}  // namespace

void CalculerCle(std::string_view nom, std::string& cle) {
  cle.clear();
  nom = Rogner(nom);
  char fermeture = 0;
  for (std::size_t i = 0; i < nom.size(); ++i) {
    const char c = nom[i];
    if (fermeture == 0) {
      fermeture = Fermeture(c);
      if (fermeture == 0) cle.push_back(Majuscule(c));
      continue;
    }
    if (c == fermeture) {
      // A doubled closing quote is content: in [a]]b] the first ] is followed by another, so one
      // is skipped and the key is A]B.
      if (i + 1 >= nom.size() || nom[i + 1] != fermeture) {
        fermeture = 0;
        continue;
      }
      ++i;
    }
    cle.push_back(Majuscule(c));
  }
}

std::string CleNom(std::string_view nom) {
  std::string cle;
  CalculerCle(nom, cle);
  return cle;
}

std::string CleCourte(std::string_view nom) {
  std::size_t debut = 0;
  char fermeture = 0;
  for (std::size_t i = 0; i < nom.size(); ++i) {
    const char c = nom[i];
    if (fermeture != 0) {
      // Une quote doublée referme puis rouvre : le nom continue.
      if (c == fermeture) fermeture = 0;
    } else if (Fermeture(c) != 0) {
      fermeture = Fermeture(c);
    } else if (c == '.') {
      // The last dot outside quotes wins: a.b."c.d" gives C.D.
      debut = i + 1;
    }
  }
  return CleNom(nom.substr(debut));
}

}  // namespace morvelle
