// Un lecteur qui parcourt lui-même la fenêtre : la garde des règles lexicales doit relever ses
// trois écarts (jamais compilé).
#include <cstring>

#include "moteur/sql/LecteurScript.h"

namespace morvelle {

bool FinDeLigne(const char* p, std::size_t n) { return std::memchr(p, '\n', n) != nullptr; }

const char* Debut(const TamponLecture& fenetre) { return fenetre.Adresse(fenetre.base()); }

std::size_t Blancs(const char* p, const char* fin) {
  std::size_t n = 0;
  for (const char* q = p; q < fin; ++q) n += *q == ' ';
  return n;
}

}  // namespace morvelle
