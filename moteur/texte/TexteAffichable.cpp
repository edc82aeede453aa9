#include "moteur/texte/TexteAffichable.h"

namespace morvelle {

namespace {

// Longueur de la séquence UTF-8 valide qui commence en `i` (1 à 4), 0 si elle ne l'est pas.
std::size_t LongueurUtf8(std::string_view t, std::size_t i) {
  const auto octet = [&](std::size_t k) { return static_cast<unsigned char>(t[k]); };
  const unsigned char c = octet(i);
  std::size_t n = 0;
  unsigned char min = 0x80, max = 0xbf;  // bornes du deuxième octet
  if (c >= 0xc2 && c <= 0xdf) {
    n = 2;
  } else if (c >= 0xe0 && c <= 0xef) {
    n = 3;
    if (c == 0xe0) min = 0xa0;  // pas de forme trop longue
    if (c == 0xed) max = 0x9f;  // pas de demi-paire UTF-16
  } else if (c >= 0xf0 && c <= 0xf4) {
    n = 4;
    if (c == 0xf0) min = 0x90;
    if (c == 0xf4) max = 0x8f;  // au plus U+10FFFF
  } else {
    return 0;
  }
  if (i + n > t.size() || octet(i + 1) < min || octet(i + 1) > max) return 0;
  for (std::size_t k = 2; k < n; ++k)
    if (octet(i + k) < 0x80 || octet(i + k) > 0xbf) return 0;
  return n;
}

void Echapper(unsigned char c, std::string& sortie) {
  static constexpr char chiffres[] = "0123456789ABCDEF";
  sortie += "\\x";
  sortie += chiffres[c >> 4];
  sortie += chiffres[c & 15];
}

}  // namespace

std::string TexteAffichable(std::string_view octets) {
  std::string sortie;
  sortie.reserve(octets.size());
  for (std::size_t i = 0; i < octets.size();) {
    const unsigned char c = static_cast<unsigned char>(octets[i]);
    if (c == '\n') {
      sortie += "\\n";
      ++i;
    } else if (c == '\r') {
      sortie += "\\r";
      ++i;
    } else if (c < 0x20 || c == 0x7f) {
      Echapper(c, sortie);
      ++i;
    } else if (c < 0x80) {
      sortie += static_cast<char>(c);
      ++i;
    } else if (const std::size_t n = LongueurUtf8(octets, i);
               n > 0 && !(c == 0xc2 && static_cast<unsigned char>(octets[i + 1]) <= 0x9f)) {
      sortie.append(octets.substr(i, n));
      i += n;
    } else if (n > 0) {
      // Contrôle C1 (U+0080 à U+009F, écrit C2 80 à C2 9F) : ses deux octets.
      Echapper(c, sortie);
      Echapper(static_cast<unsigned char>(octets[i + 1]), sortie);
      i += 2;
    } else {
      if (c < 0xa0)
        Echapper(c, sortie);
      else
        sortie += static_cast<char>(c);
      ++i;
    }
  }
  return sortie;
}

}  // namespace morvelle
