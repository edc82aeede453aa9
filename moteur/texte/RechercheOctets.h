// Recherche du prochain octet d'un petit ensemble, seize octets à la fois (SSE2, présent sur
// tout x86-64), avec une boucle simple ailleurs : l'intérieur des chaînes et des commentaires
// se saute ainsi sans regarder chaque octet un à un.
#pragma once

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace morvelle {

// Un petit ensemble de quatre octets (répétés au besoin), préparé une fois pour des recherches
// répétées : une boucle qui cherche le même ensemble à chaque tour ne le refait pas.
class OctetsCherches {
 public:
  OctetsCherches(char a, char b, char c, char d) : a_(a), b_(b), c_(c), d_(d) {
#if defined(__SSE2__)
    va_ = _mm_set1_epi8(a), vb_ = _mm_set1_epi8(b), vc_ = _mm_set1_epi8(c), vd_ = _mm_set1_epi8(d);
#endif
  }

  // Premier octet de [p, fin) de l'ensemble, ou fin.
  const char* Prochain(const char* p, const char* fin) const {
#if defined(__SSE2__)
    while (fin - p >= 16) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i m = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, va_), _mm_cmpeq_epi8(x, vb_)),
                                     _mm_or_si128(_mm_cmpeq_epi8(x, vc_), _mm_cmpeq_epi8(x, vd_)));
      const int masque = _mm_movemask_epi8(m);
      if (masque != 0) return p + __builtin_ctz(static_cast<unsigned>(masque));
      p += 16;
    }
#endif
    for (; p < fin; ++p)
      if (*p == a_ || *p == b_ || *p == c_ || *p == d_) return p;
    return fin;
  }

 private:
  char a_, b_, c_, d_;
#if defined(__SSE2__)
  __m128i va_, vb_, vc_, vd_;
#endif
};

// Premier octet de [p, fin) égal à a, b, c ou d, ou fin.
inline const char* ProchainParmi(const char* p, const char* fin, char a, char b, char c, char d) {
  return OctetsCherches(a, b, c, d).Prochain(p, fin);
}

// Premier LF de [p, fin), ou fin.
inline const char* ProchainLF(const char* p, const char* fin) {
  const void* r = std::memchr(p, '\n', static_cast<std::size_t>(fin - p));
  return r != nullptr ? static_cast<const char*>(r) : fin;
}

}  // namespace morvelle
