/*
 * Finds where quoted zones, comments and names end in SQL text, in two ways. The free functions
 * jump from an opening byte to the position after the zone, and treat a zone left open as running
 * to the end of the text. SuiviCitations instead carries its state and parenthesis counts from one
 * piece to the next, and expects CommencerLigne before the Avancer of each new line. Both use
 * ProchainSignifiant to pass over the ordinary bytes of a quoted zone.
 */
#include "analyse/Citation.h"

#include <cstring>

#include "analyse/Texte.h"

namespace morvelle {

namespace {

// Prochain octet `fermeture` ou, quand `echappements`, prochaine barre oblique inverse à partir
// de `i` ; npos sinon. Sans échappements, memchr ; avec, une boucle simple : chercher d'abord
// l'apostrophe rendrait quadratique une longue chaîne semée de barres obliques.
std::size_t ProchainSignifiant(std::string_view texte, std::size_t i, char fermeture, bool echappements) {
  if (i >= texte.size()) return std::string_view::npos;
  const char* p = texte.data() + i;
  const char* fin = texte.data() + texte.size();
  if (!echappements) {
    p = static_cast<const char*>(std::memchr(p, fermeture, static_cast<std::size_t>(fin - p)));
    return p != nullptr ? static_cast<std::size_t>(p - texte.data()) : std::string_view::npos;
  }
  while (p < fin && *p != fermeture && *p != '\\') ++p;
  return p < fin ? static_cast<std::size_t>(p - texte.data()) : std::string_view::npos;
}

}  // namespace

std::size_t SauterCitation(std::string_view texte, std::size_t pos, bool antislash) {
  const char fermeture = texte[pos];
  // Only '…' strings know the backslash escape; in "…" and `…` it is an ordinary byte.
  const bool echappements = antislash && fermeture == '\'';
  std::size_t i = pos + 1;
  for (;;) {
    i = ProchainSignifiant(texte, i, fermeture, echappements);
    if (i == std::string_view::npos) return texte.size();
    if (texte[i] == '\\') {
      // Skips the escaped byte too: in 'a\'b' the backslash is at 2, the search resumes at 4 and
      // the result is 6.
      i += 2;
      if (i >= texte.size()) return texte.size();
      continue;
    }
    // A doubled closing byte stays inside: 'a''b' is one zone of 6 bytes.
    if (i + 1 < texte.size() && texte[i + 1] == fermeture) {
      i += 2;
      continue;
    }
    return i + 1;
  }
}

std::size_t SauterCommentaire(std::string_view texte, std::size_t pos, std::size_t finLigne) {
  if (texte[pos] == '-') return finLigne;
  std::size_t fin = texte.find("*/", pos + 2);
  return fin == std::string_view::npos ? texte.size() : fin + 2;
}

std::size_t FinNom(std::string_view texte, std::size_t pos, char arret, bool antislash) {
  while (pos < texte.size()) {
    const char c = texte[pos];
    if (EstBlanc(c) || c == arret) break;
    // The loop goes on after the closing, so "a b"."c d" is a single name.
    if (OuvreCitation(c)) {
      pos = SauterCitation(texte, pos, antislash);
    } else if (c == '[') {
      const std::size_t fin = texte.find(']', pos);
      pos = fin == std::string_view::npos ? texte.size() : fin + 1;
    } else {
      ++pos;
    }
  }
  return pos;
}

namespace {
// Bytes that can change the state outside a zone; Avancer skips the rest, so a new case in its
// switch needs its byte here.
constexpr EnsembleOctets significatifs("'\"`-/()Vv");
}  // namespace

void SuiviCitations::CommencerLigne(std::size_t debut) {
  debutLigne_ = debut;
  debutCommentaireLigne_ = std::string_view::npos;
  if (zone_ == '-') zone_ = 0;
}

void SuiviCitations::Avancer(std::string_view texte, std::size_t depuis) {
  const std::size_t n = texte.size();
  std::size_t i = depuis;
  if (zone_ == '-') return;
  while (i < n) {
    if (zone_ == '*') {
      std::size_t fin = texte.find("*/", i);
      if (fin == std::string_view::npos) return;
      zone_ = 0;
      i = fin + 2;
      continue;
    }
    if (zone_ != 0) {
      // The backslash may have been the last byte of the previous piece; the flag carries the skip
      // over to this one.
      if (echappe_) {
        echappe_ = false;
        ++i;
        continue;
      }
      const bool echappements = antislash_ && zone_ == '\'';
      std::size_t j = ProchainSignifiant(texte, i, zone_, echappements);
      if (j == std::string_view::npos) return;
      if (texte[j] == '\\') {
        echappe_ = true;
      } else {
        zone_ = 0;
      }
      i = j + 1;
      continue;
    }
    i = significatifs.Prochain(texte, i);
    if (i >= n) return;
    const char c = texte[i];
    switch (c) {
      case '\'':
      case '"':
      case '`':
        zone_ = c;
        break;
      case '-':
      case '/':
        if (OuvreCommentaire(texte, i)) {
          if (c == '-') {  // jusqu'à la fin de la ligne
            zone_ = '-';
            debutCommentaireLigne_ = i;
            return;
          }
          zone_ = '*';
          i += 2;
          continue;
        }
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
        // VALUES counts only as a whole word and with balanced parentheses, so a column of that
        // name in the INSERT list is ignored. Testing the line start first spares a read before
        // position 0.
        if (!valuesVu_ && nbOuvr_ == nbFerm_ && (i == debutLigne_ || !EstCarIdentifiant(texte[i - 1])) &&
            CommencePar(texte.substr(i), "VALUES") && (i + 6 >= n || !EstCarIdentifiant(texte[i + 6]))) {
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
