// morvelle-plancher : recopie un script en suivant seulement les règles de lignes de Morvelle,
// sans rien analyser. C'est le moins que doive faire un outil qui les respecte : le banc de
// mesure compare morvelle-cli à ce temps-là.
//
//   morvelle-plancher ENTREE SORTIE      (« - » : entrée ou sortie standard)
//
// Règles suivies : une ligne finit à LF ou à CR LF ; un CR seul disparaît ; chaque ligne écrite
// finit par CR LF, la dernière aussi ; un Ctrl-Z en tête de ligne termine l'entrée.
// Tout CR disparaît donc : seul ou devant LF, il n'est jamais recopié, et l'on n'a pas besoin
// de savoir ce qui le suit quand il tombe en fin de tampon.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

constexpr std::size_t tailleTampon = std::size_t{1} << 20;
constexpr char ctrlZ = 0x1A;

[[noreturn]] void Echouer(const char* quoi, const char* nom) {
  std::fprintf(stderr, "morvelle-plancher : %s %s : %s\n", quoi, nom, std::strerror(errno));
  std::exit(1);
}

std::FILE* Ouvrir(const char* nom, bool ecriture) {
  if (std::string_view(nom) == "-") return ecriture ? stdout : stdin;
  std::FILE* f = std::fopen(nom, ecriture ? "wb" : "rb");
  if (!f) Echouer("ouverture de", nom);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage : morvelle-plancher ENTREE SORTIE\n");
    return 2;
  }
  std::FILE* entree = Ouvrir(argv[1], false);
  std::FILE* sortie = Ouvrir(argv[2], true);
  // Nos propres tampons suffisent : ceux de stdio ne feraient qu'une copie de plus.
  std::setvbuf(entree, nullptr, _IONBF, 0);
  std::setvbuf(sortie, nullptr, _IONBF, 0);

  // Chaque LF devient deux octets : la sortie d'un tampon plein tient dans le double.
  auto tamponEntree = std::make_unique_for_overwrite<char[]>(tailleTampon);
  auto tamponSortie = std::make_unique_for_overwrite<char[]>(2 * tailleTampon + 2);

  bool debutLigne = true;     // rien lu depuis la dernière fin de ligne (ou le début)
  bool ligneOuverte = false;  // des octets lus depuis, même des CR seuls : la ligne existe
  bool fini = false;
  while (!fini) {
    const std::size_t lus = std::fread(tamponEntree.get(), 1, tailleTampon, entree);
    if (lus == 0) {
      if (std::ferror(entree)) Echouer("lecture de", argv[1]);
      break;
    }
    const char* p = tamponEntree.get();
    const char* const fin = p + lus;
    char* s = tamponSortie.get();
    // Prochains LF et CR, cherchés une fois chacun : un script en LF seul n'a qu'un
    // memchr de CR par tampon.
    auto Chercher = [fin](const char* depuis, char c) {
      const void* trouve = std::memchr(depuis, c, static_cast<std::size_t>(fin - depuis));
      return trouve ? static_cast<const char*>(trouve) : fin;
    };
    const char* lf = Chercher(p, '\n');
    const char* cr = Chercher(p, '\r');
    while (p < fin) {
      if (debutLigne) {
        if (*p == ctrlZ) {
          fini = true;
          break;
        }
        debutLigne = false;
        ligneOuverte = true;
      }
      const char* arret = lf < cr ? lf : cr;
      std::memcpy(s, p, static_cast<std::size_t>(arret - p));
      s += arret - p;
      if (arret == fin) {
        p = fin;
      } else if (arret == cr) {
        p = cr + 1;
        cr = Chercher(p, '\r');
      } else {
        *s++ = '\r';
        *s++ = '\n';
        p = lf + 1;
        lf = Chercher(p, '\n');
        debutLigne = true;
        ligneOuverte = false;
      }
    }
    const auto aEcrire = static_cast<std::size_t>(s - tamponSortie.get());
    if (std::fwrite(tamponSortie.get(), 1, aEcrire, sortie) != aEcrire) Echouer("écriture de", argv[2]);
  }
  if (ligneOuverte) {
    if (std::fwrite("\r\n", 1, 2, sortie) != 2) Echouer("écriture de", argv[2]);
  }
  if (std::fflush(sortie) != 0 || (sortie != stdout && std::fclose(sortie) != 0)) Echouer("écriture de", argv[2]);
  return 0;
}
