// Recherche du prochain octet d'un petit ensemble, seize octets à la fois (SSE2, présent sur
// tout x86-64), avec une boucle simple ailleurs : l'intérieur des chaînes et des commentaires
// se saute ainsi sans regarder chaque octet un à un.
#pragma once

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace morvelle {

// Premier octet de [p, fin) égal à a, b, c ou d, ou fin.
inline const char* ProchainParmi(const char* p, const char* fin, char a, char b, char c, char d) {
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b), vc = _mm_set1_epi8(c), vd = _mm_set1_epi8(d);
  while (fin - p >= 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i m = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(x, vb)),
                                   _mm_or_si128(_mm_cmpeq_epi8(x, vc), _mm_cmpeq_epi8(x, vd)));
    const int masque = _mm_movemask_epi8(m);
    if (masque != 0) return p + __builtin_ctz(static_cast<unsigned>(masque));
    p += 16;
  }
#endif
  for (; p < fin; ++p)
    if (*p == a || *p == b || *p == c || *p == d) return p;
  return fin;
}

// Premier LF de [p, fin), ou fin.
inline const char* ProchainLF(const char* p, const char* fin) {
  const void* r = std::memchr(p, '\n', static_cast<std::size_t>(fin - p));
  return r != nullptr ? static_cast<const char*>(r) : fin;
}

}  // namespace morvelle
