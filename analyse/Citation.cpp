#include "analyse/Citation.h"

#include "analyse/Texte.h"

namespace morvelle {

std::size_t SauterCitation(std::string_view texte, std::size_t pos, bool antislash) {
  const char fermeture = texte[pos];
  const bool echappements = antislash && fermeture == '\'';
  std::size_t i = pos + 1;
  for (;;) {
    i = echappements ? texte.find_first_of("'\\", i) : texte.find(fermeture, i);
    if (i == std::string_view::npos) return texte.size();
    if (texte[i] == '\\') {
      i += 2;
      if (i >= texte.size()) return texte.size();
      continue;
    }
    if (i + 1 < texte.size() && texte[i + 1] == fermeture) {
      i += 2;
      continue;
    }
    return i + 1;
  }
}

void SuiviCitations::Recommencer(bool antislash) { *this = SuiviCitations(antislash); }

void SuiviCitations::Avancer(std::string_view texte, std::size_t depuis) {
  const std::size_t n = texte.size();
  std::size_t i = depuis;
  while (i < n) {
    if (zone_ != 0) {
      if (echappe_) {
        echappe_ = false;
        ++i;
        continue;
      }
      const bool echappements = antislash_ && zone_ == '\'';
      std::size_t j = echappements ? texte.find_first_of("'\\", i) : texte.find(zone_, i);
      if (j == std::string_view::npos) return;
      if (texte[j] == '\\') {
        echappe_ = true;
      } else {
        zone_ = 0;
      }
      i = j + 1;
      continue;
    }
    const char c = texte[i];
    switch (c) {
      case '\'':
      case '"':
      case '`':
        zone_ = c;
        break;
      case '(':
        ++nbOuvr_;
        if (valuesVu_) parentheseApresValues_ = true;
        break;
      case ')':
        ++nbFerm_;
        break;
      case 'V':
      case 'v':
        if (!valuesVu_ && nbOuvr_ == nbFerm_ && (i == 0 || !EstCarIdentifiant(texte[i - 1])) && CommencePar(texte.substr(i), "VALUES") &&
            (i + 6 >= n || !EstCarIdentifiant(texte[i + 6]))) {
          valuesVu_ = true;
          i += 6;
          continue;
        }
        break;
      default:
        break;
    }
    ++i;
  }
}

}  // namespace morvelle
