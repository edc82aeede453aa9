// Lecture des scripts : octets tels quels, tubes et entrée standard, fichiers compressés, échecs
// à l'ouverture et script modifié pendant sa lecture.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "AidesFichiers.h"
#include "DossierTemporaire.h"
#include "moteur/fichiers/SourceScript.h"

namespace morvelle {
namespace {

using namespace std::string_view_literals;
using test::DossierTemporaire;
using test::LireScript;
using test::LireTout;
using test::MessageEchec;
using test::Vrac;
using Blocs = std::vector<std::string>;

// The tests compare this text and the next with the whole error message, so rewording a message in
// the source means changing it here too.
constexpr const char* illisible = "Fichier compressé illisible ou tronqué.";
constexpr const char* modifie = "Le script a été modifié pendant sa lecture.";

// Écrit `octets` dans `fd` puis le ferme, depuis un autre fil : le lecteur d'un tube voit la fin.
std::thread EcrireEtFermer(std::function<int()> ouvrir, std::string octets) {
  // `ouvrir` runs in the new thread because opening a FIFO for writing waits until someone opens
  // it for reading; called in the test's own thread, it would block before the source gets its
  // turn. The thread owns its copy of the bytes, and the caller must join it before the
  // `std::thread` is destroyed.
  return std::thread([ouvrir = std::move(ouvrir), octets = std::move(octets)] {
    const int fd = ouvrir();
    if (fd < 0) return;
    std::string_view reste = octets;
    // A pipe may accept fewer bytes than it is offered, so what was taken is cut from the front
    // and the rest is offered again.
    while (!reste.empty()) {
      ssize_t n = write(fd, reste.data(), reste.size());
      if (n <= 0) break;
      reste.remove_prefix(static_cast<std::size_t>(n));
    }
    close(fd);
  });
}

// ---------------------------------------------------------------------------------------------
// Fichiers ordinaires

TEST(SourceScript, DonneLesOctetsTelsQuelsSansRegleDeLigne) {
  DossierTemporaire dossier;
  // Les fins de ligne, le Ctrl-Z et les octets nuls sont l'affaire de la lecture des
  // instructions : la source les rend tous.
  const std::string_view octets = "a\r\nb\rc\n\x1a\nd\0e\xff\r"sv;
  // The `sv` suffix on the literal above keeps the bytes after `\0`: the view holds 14 bytes,
  // where a plain C string would stop at the tenth.
  SourceScript source(dossier.Ecrire("script.sql", octets));
  source.Ouvrir();
  // Blocks of 3 do not divide 14, so the last one is short, with 2 bytes.
  EXPECT_EQ(LireTout(source, 3), octets);
  EXPECT_EQ(source.Taille(), octets.size());
  EXPECT_EQ(source.OctetsLus(), octets.size());
  EXPECT_NO_THROW(source.VerifierInchange());
  // L'avancement final se donne après la fermeture.
  source.Fermer();
  EXPECT_EQ(source.OctetsLus(), octets.size());
  EXPECT_EQ(source.Taille(), octets.size());
  EXPECT_TRUE(source.Relisible());
  char octet;
  // Once closed, the source must refuse to read with an error; returning 0 would look like an
  // ordinary end of file.
  EXPECT_EQ(MessageEchec([&] { source.Lire(&octet, 1); }), "Descripteur de fichier non ouvert.");
}

TEST(SourceScript, FichierVide) {
  DossierTemporaire dossier;
  SourceScript source(dossier.Ecrire("vide.sql", ""));
  source.Ouvrir();
  char octet;
  // A return of 0 marks the end of the file; for an empty script the very first read gives it,
  // with no error.
  EXPECT_EQ(source.Lire(&octet, 1), 0u);
  EXPECT_EQ(source.Taille(), 0u);
  EXPECT_NO_THROW(source.VerifierInchange());
}

TEST(SourceScript, GrosFichierQuelleQueSoitLaTailleDesBlocs) {
  DossierTemporaire dossier;
  const std::string octets = Vrac(3 * (1 << 20) + 7);
  const auto chemin = dossier.Ecrire("gros.sql", octets);
  // The file holds 3145735 bytes. Blocks of 4093 end on a remainder of 2311 bytes, blocks of 1 MiB
  // on a remainder of 7, and a block of 5 MiB asks for more than the whole file.
  for (std::size_t bloc : {std::size_t{4093}, std::size_t{1} << 20, std::size_t{5} << 20}) {
    SCOPED_TRACE("blocs de " + std::to_string(bloc) + " octets");
    SourceScript source(chemin);
    source.Ouvrir();
    // `EXPECT_TRUE` on the comparison, since `EXPECT_EQ` would print megabytes of content on
    // failure.
    EXPECT_TRUE(LireTout(source, bloc) == octets);
    EXPECT_EQ(source.OctetsLus(), octets.size());
  }
}

TEST(SourceScript, OuvrirDeNouveauRepartDuPremierOctet) {
  DossierTemporaire dossier;
  SourceScript source(dossier.Ecrire("s.sql", "un\ndeux\n"));
  EXPECT_TRUE(source.Relisible());
  source.Ouvrir();
  char tampon[3];
  ASSERT_EQ(source.Lire(tampon, 3), 3u);
  // Reopened without `Fermer()`, with "un\n" already consumed: the count must return to 0 and the
  // next read must give all 8 bytes, not just "deux\n".
  source.Ouvrir();
  EXPECT_EQ(source.OctetsLus(), 0u);
  EXPECT_EQ(LireTout(source), "un\ndeux\n");
  EXPECT_TRUE(source.Relisible());
}

// ---------------------------------------------------------------------------------------------
// Tubes et entrée standard : lus une fois, taille inconnue

TEST(SourceScript, TubeNommeLuUneFoisMemeCompresse) {
  // More than a pipe holds by default, so the writer cannot finish ahead of the reader: both have
  // to run at the same time.
  const std::string texte = Vrac(2 * (1 << 20) + 3);
  struct Cas {
    const char* nom;
    std::string octets;
  };
  for (const Cas& c : {Cas{"tube.sql", texte}, Cas{"tube.sql.gz", test::CompresserGzip(texte)},
                       Cas{"tube.sql.zst", test::CompresserZstd(texte)}}) {
    SCOPED_TRACE(c.nom);
    DossierTemporaire dossier;
    const auto chemin = dossier.Chemin(c.nom);
    ASSERT_EQ(mkfifo(chemin.c_str(), 0600), 0);
    // The writer must be started before `Ouvrir()`, as each end of a FIFO waits for the other when
    // opened. The path is captured by copy, so the thread does not depend on this scope's
    // variable.
    std::thread ecrivain = EcrireEtFermer([chemin] { return open(chemin.c_str(), O_WRONLY | O_CLOEXEC); }, c.octets);
    SourceScript source(chemin);
    source.Ouvrir();
    EXPECT_FALSE(source.Relisible());
    // For a pipe, 0 means that the size is unknown, not that the script is empty.
    EXPECT_EQ(source.Taille(), 0u);
    EXPECT_TRUE(LireTout(source) == texte);
    // The count is of bytes taken from the pipe, so for the .gz and .zst cases it matches the
    // compressed length, not that of `texte`.
    EXPECT_EQ(source.OctetsLus(), c.octets.size());
    EXPECT_NO_THROW(source.VerifierInchange());
    ecrivain.join();
    EXPECT_FALSE(source.Relisible());
  }
}

TEST(SourceScript, EntreeStandardLueUneFoisEtLaisseeOuverte) {
  const std::string texte = Vrac(300 * 1024);
  int tube[2];
  ASSERT_EQ(pipe2(tube, O_CLOEXEC), 0);
  // A second descriptor keeps the real standard input while the pipe takes its number; it is put
  // back before the expectations are checked.
  const int entreeGardee = dup(STDIN_FILENO);
  ASSERT_GE(entreeGardee, 0);
  ASSERT_EQ(dup2(tube[0], STDIN_FILENO), STDIN_FILENO);
  // Descriptor 0 now serves as the read end. The write end belongs to the writer thread, whose
  // closing of it gives the reader its end of file.
  close(tube[0]);
  std::thread ecrivain = EcrireEtFermer([fd = tube[1]] { return fd; }, texte);

  SourceScript source("-");
  // Standard input is known to be readable only once from its name "-", even before `Ouvrir()`.
  EXPECT_FALSE(source.Relisible());
  std::string lu;
  // An error is kept as text instead of leaving the test, because the thread must still be joined
  // and standard input restored below. For the same reason the results are stored first and
  // checked at the end.
  std::string message = MessageEchec([&] {
    source.Ouvrir();
    lu = LireTout(source);
  });
  const bool relisible = source.Relisible();
  const std::uint64_t taille = source.Taille();
  source.Fermer();
  struct stat etat {};
  // Checked before the `dup2` that restores standard input, which would hide a descriptor closed
  // by mistake. Testing for a FIFO also shows that number 0 still refers to this pipe.
  const bool encoreOuverte = fstat(STDIN_FILENO, &etat) == 0 && S_ISFIFO(etat.st_mode);
  // Joined while descriptor 0 still holds the read end: writing to a pipe that has no reader left
  // raises SIGPIPE.
  ecrivain.join();
  dup2(entreeGardee, STDIN_FILENO);
  close(entreeGardee);

  EXPECT_EQ(message, "aucune erreur");
  EXPECT_TRUE(lu == texte);
  EXPECT_FALSE(relisible);
  EXPECT_EQ(taille, 0u);
  EXPECT_TRUE(encoreOuverte) << "Fermer() a fermé l'entrée standard";
}

// ---------------------------------------------------------------------------------------------
// Fichiers compressés

struct CasCompresse {
  // Becomes the end of the test's name, so it must be unique within the suite and hold only
  // letters, digits and underscores.
  const char* nom;
  const char* fichier;
  // Un membre gzip ou une trame zstd chacun ; faits au moment du test seulement.
  std::function<Blocs()> morceaux;
};

// GoogleTest finds this overload through the type's namespace; without it, a failing case would be
// shown as the raw bytes of the structure.
void PrintTo(const CasCompresse& cas, std::ostream* os) { *os << cas.nom; }

class SourceCompressee : public testing::TestWithParam<CasCompresse> {};

TEST_P(SourceCompressee, DecompresseAuFilDeLaLecture) {
  const CasCompresse& c = GetParam();
  // The file name alone picks the compressor. For "S.SQL.GZ" the helper must ignore case, or the
  // test would put zstd bytes under a gzip name.
  const bool gzip = test::FinitPar(c.fichier, ".gz");
  std::string texte, octets;
  for (const std::string& m : c.morceaux()) {
    texte += m;
    // Compressing piece by piece and joining the results gives a file of several members or
    // frames. "un\n", "deux\n", "trois\n" must come back as one text; a decoder that stopped at
    // the first end mark would return only "un\n".
    octets += gzip ? test::CompresserGzip(m) : test::CompresserZstd(m);
  }
  DossierTemporaire dossier;
  SourceScript source(dossier.Ecrire(c.fichier, octets));
  source.Ouvrir();
  EXPECT_TRUE(source.Relisible());
  // The size is that of the compressed file, in the same unit as `OctetsLus()`, so the two can be
  // compared to measure progress.
  EXPECT_EQ(source.Taille(), octets.size());
  // Petits blocs : le texte sort en plusieurs fois d'une même entrée compressée.
  EXPECT_TRUE(LireTout(source, 1000) == texte);
  // L'avancement suit les octets compressés lus sur le disque.
  EXPECT_EQ(source.OctetsLus(), octets.size());
  EXPECT_NO_THROW(source.VerifierInchange());
}

// Plus grand que le tampon d'entrée, même compressé.
Blocs GrandPuisFin() { return {Vrac(1536 * 1024, 7), "fin"}; }

// Compressing an empty text still produces a header and an end, so these files are valid and read
// as empty. A compressed file of zero bytes is another matter: the damaged cases below expect it
// to fail.
INSTANTIATE_TEST_SUITE_P(SourceScript, SourceCompressee,
                         testing::Values(CasCompresse{"gzip_un_membre", "s.sql.gz",
                                                      [] { return Blocs{"INSERT INTO t VALUES ('2004-01-31');\r\n"}; }},
                                         CasCompresse{"gzip_membres_bout_a_bout", "s.sql.gz",
                                                      [] {
                                                        return Blocs{"un\n", "deux\n", "trois\n"};
                                                      }},
                                         CasCompresse{"gzip_membre_vide_entre_deux", "s.sql.gz",
                                                      [] {
                                                        // The middle member yields no text at all; that must
                                                        // not be taken for the end of the script.
                                                        return Blocs{"un\n", "", "trois\n"};
                                                      }},
                                         CasCompresse{"gzip_texte_vide", "s.sql.gz", [] { return Blocs{""}; }},
                                         CasCompresse{"gzip_nom_en_majuscules", "S.SQL.GZ",
                                                      [] { return Blocs{"abc"}; }},
                                         CasCompresse{"gzip_plus_grand_que_le_tampon", "s.sql.gz", GrandPuisFin},
                                         CasCompresse{"zstd_une_trame", "s.sql.zst",
                                                      [] { return Blocs{"INSERT INTO t VALUES ('2004-01-31');\r\n"}; }},
                                         CasCompresse{"zstd_trames_bout_a_bout", "s.sql.zst",
                                                      [] {
                                                        return Blocs{"un\n", "deux\n", "trois\n"};
                                                      }},
                                         CasCompresse{"zstd_texte_vide", "s.sql.zst", [] { return Blocs{""}; }},
                                         CasCompresse{"zstd_casse_melee", "s.sql.ZsT", [] { return Blocs{"abc"}; }},
                                         CasCompresse{"zstd_plus_grand_que_le_tampon", "s.sql.zst", GrandPuisFin}),
                         [](const auto& info) { return std::string(info.param.nom); });

TEST(SourceScript, NomSansSuffixeDeCompressionLuTelQuel) {
  DossierTemporaire dossier;
  const std::string gz = test::CompresserGzip("abc");
  // Only the last suffix counts: the bytes are valid gzip, yet under a name ending in .sql they
  // come back still compressed. The content is not used to guess the format.
  EXPECT_EQ(LireScript(dossier.Ecrire("s.gz.sql", gz)), gz);
  const std::string zst = test::CompresserZstd("abc");
  EXPECT_EQ(LireScript(dossier.Ecrire("s.zst.sql", zst)), zst);
}

struct CasAbime {
  const char* nom;
  const char* fichier;
  // A function rather than a string, so the compression is done when the case runs and not when
  // the tests are registered.
  std::function<std::string()> octets;
};

void PrintTo(const CasAbime& cas, std::ostream* os) { *os << cas.nom; }

class SourceCompresseeAbimee : public testing::TestWithParam<CasAbime> {};

TEST_P(SourceCompresseeAbimee, EchecDeFichier) {
  DossierTemporaire dossier;
  const auto chemin = dossier.Ecrire(GetParam().fichier, GetParam().octets());
  // Truncated, altered, empty or never compressed: the expected message is the same. `LireScript`
  // covers both opening and reading, so the test does not fix which of the two reports the damage.
  EXPECT_EQ(MessageEchec([&] { LireScript(chemin, 4096); }), illisible);
}

// `enMoins` must not exceed the size, as the unsigned subtraction would wrap around. Removing 8
// bytes from a gzip member takes off exactly its trailer, the CRC and the length: all the
// compressed data is there, and only the missing end can reveal the cut.
std::string Tronque(std::string octets, std::size_t enMoins) {
  octets.resize(octets.size() - enMoins);
  return octets;
}

std::string Abime(std::string octets) {
  // XOR with a non-zero value always changes the byte, whatever it was, and leaves the length
  // alone. The string must not be empty.
  octets[octets.size() / 2] = static_cast<char>(octets[octets.size() / 2] ^ 0x55);
  return octets;
}

// Fait une fois par processus, au premier cas qui le demande.
const std::string& TexteAbime() {
  static const std::string texte = Vrac(200 * 1024, 3) + std::string(100 * 1024, 'a');
  return texte;
}

// In the cases with a second member or frame, the first is intact and yields "un\n". Text already
// delivered must not turn the later damage into a normal end.
INSTANTIATE_TEST_SUITE_P(
    SourceScript, SourceCompresseeAbimee,
    testing::Values(
        CasAbime{
            "gzip_tronque_de_moitie", "s.gz",
            [] { return Tronque(test::CompresserGzip(TexteAbime()), test::CompresserGzip(TexteAbime()).size() / 2); }},
        CasAbime{"gzip_sans_sa_somme_de_controle", "s.gz",
                 [] { return Tronque(test::CompresserGzip(TexteAbime()), 8); }},
        CasAbime{"gzip_abime_au_milieu", "s.gz", [] { return Abime(test::CompresserGzip(TexteAbime())); }},
        CasAbime{"gzip_second_membre_tronque", "s.gz",
                 [] { return test::CompresserGzip("un\n") + Tronque(test::CompresserGzip(TexteAbime()), 100); }},
        CasAbime{"gzip_texte_non_compresse", "s.gz", [] { return std::string("INSERT INTO t VALUES (1);\n"); }},
        CasAbime{"gzip_fichier_vide", "s.gz", [] { return std::string(); }},
        CasAbime{
            "zstd_tronque_de_moitie", "s.zst",
            [] { return Tronque(test::CompresserZstd(TexteAbime()), test::CompresserZstd(TexteAbime()).size() / 2); }},
        CasAbime{"zstd_sans_sa_somme_de_controle", "s.zst",
                 [] { return Tronque(test::CompresserZstd(TexteAbime()), 4); }},
        CasAbime{"zstd_abime_au_milieu", "s.zst", [] { return Abime(test::CompresserZstd(TexteAbime())); }},
        CasAbime{"zstd_seconde_trame_tronquee", "s.zst",
                 [] { return test::CompresserZstd("un\n") + Tronque(test::CompresserZstd(TexteAbime()), 100); }},
        CasAbime{"zstd_texte_non_compresse", "s.zst", [] { return std::string("INSERT INTO t VALUES (1);\n"); }},
        CasAbime{"zstd_fichier_vide", "s.zst", [] { return std::string(); }}),
    [](const auto& info) { return std::string(info.param.nom); });

// ---------------------------------------------------------------------------------------------
// Échecs à l'ouverture

TEST(SourceScript, EchecsALOuverture) {
  DossierTemporaire dossier;
  dossier.Ecrire("fichier", "x");
  // Two directories with script names, one with a compression suffix, so the refusal is checked on
  // the plain and on the compressed path.
  std::filesystem::create_directory(dossier.Chemin("dossier.sql"));
  std::filesystem::create_directory(dossier.Chemin("dossier.sql.gz"));
  // The target is relative to the link's own directory, where "absent.sql" is never created.
  std::filesystem::create_symlink("absent.sql", dossier.Chemin("lien-pendant.sql"));
  struct Cas {
    const char* nom;
    const char* chemin;
    const char* message;
  };
  // The system reports the same ENOENT for a missing file and for a missing parent directory, yet
  // the first two cases expect different messages: the source has to tell them apart itself.
  for (const Cas& c :
       {Cas{"fichier absent", "absent.sql", "Fichier introuvable."},
        Cas{"dossier absent", "absent/script.sql", "Nom de fichier incorrect."},
        Cas{"fichier pris pour un dossier", "fichier/script.sql",
            "Nom de fichier incorrect : un élément du chemin n'est pas un dossier."},
        Cas{"lien qui pend", "lien-pendant.sql", "Fichier introuvable."},
        // Un dossier s'ouvre mais ne se lit pas : root lui-même n'en tire rien.
        Cas{"dossier donné pour le script", "dossier.sql", "Ce nom est celui d'un dossier."},
        Cas{"dossier au nom de fichier compressé", "dossier.sql.gz", "Ce nom est celui d'un dossier."}}) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(MessageEchec([&] { LireScript(dossier.Chemin(c.chemin)); }), c.message);
  }
}

// Le refus se vérifie dans un fils sans les droits de root, pour que le test tienne en root.
TEST(SourceScript, ScriptIllisible) {
  DossierTemporaire dossier;
  // The child may run as a user other than the directory's owner, so others need the right to pass
  // through it; otherwise both reads would be refused.
  std::filesystem::permissions(dossier.racine(), std::filesystem::perms(0755));
  const auto ferme = dossier.Ecrire("ferme.sql", "x\n");
  // With no permission bits, even the owner is refused, whereas root would still get in.
  std::filesystem::permissions(ferme, std::filesystem::perms::none);
  const auto lisible = dossier.Ecrire("lisible.sql", "x\n");
  std::filesystem::permissions(lisible, std::filesystem::perms(0644));
  // Le témoin montre que le fils atteint bien le dossier : le refus vient du fichier.
  EXPECT_EQ(test::MessageSansPrivileges([&] {
              // A wrong content is thrown as an error so that it comes back as the returned
              // message, the only result the test examines.
              if (LireScript(lisible) != "x\n") throw ErreurFichier("témoin mal lu");
            }),
            "aucune erreur");
  EXPECT_EQ(test::MessageSansPrivileges([&] { LireScript(ferme); }), "Accès au fichier refusé.");
}

// ---------------------------------------------------------------------------------------------
// Script modifié pendant sa lecture

struct CasModification {
  const char* nom;
  const char* fichier;
  std::function<void(const std::filesystem::path&)> modifier;  // après Ouvrir(), avant la lecture
  const char* message;
};

void PrintTo(const CasModification& cas, std::ostream* os) { *os << cas.nom; }

class SourceModifiee : public testing::TestWithParam<CasModification> {};

TEST_P(SourceModifiee, VuALaFinDuParcours) {
  const CasModification& c = GetParam();
  DossierTemporaire dossier;
  const std::string texte = Vrac(64 * 1024, 5);
  const bool gzip = test::FinitPar(c.fichier, ".gz");
  const auto chemin = dossier.Ecrire(c.fichier, gzip ? test::CompresserGzip(texte) : texte);
  // Une date de modification passée : une nouvelle écriture la change à coup sûr.
  const timespec jadis[2] = {{1000000000, 0}, {1000000000, 0}};
  // Must come before `Ouvrir()`: setting the dates also updates the inode's change time, which
  // would itself count as a modification during the reading.
  ASSERT_EQ(utimensat(AT_FDCWD, chemin.c_str(), jadis, 0), 0);
  SourceScript source(chemin);
  // The change falls between opening and reading. Reading and the final check share one capture,
  // so the error may come from either: a shortened file already fails in `LireTout`, while other
  // changes can wait for `VerifierInchange()`.
  EXPECT_EQ(MessageEchec([&] {
              source.Ouvrir();
              c.modifier(chemin);
              LireTout(source);
              source.VerifierInchange();
            }),
            c.message);
}

// Un fichier raccourci finit avant sa taille : la lecture elle-même le dit, sans attendre la
// vérification de fin de parcours.
TEST(SourceScript, FichierRaccourciEchoueALaFinDeLaLecture) {
  DossierTemporaire dossier;
  const auto chemin = dossier.Ecrire("s.sql", Vrac(64 * 1024));
  SourceScript source(chemin);
  source.Ouvrir();
  // The file had 65536 bytes when opened and now ends at 1000. `VerifierInchange()` is not called
  // here, so the message can only come from the reading.
  std::filesystem::resize_file(chemin, 1000);
  EXPECT_EQ(MessageEchec([&] { LireTout(source); }), modifie);
}

void Ajouter(const std::filesystem::path& chemin, std::string_view octets) {
  const int fd = open(chemin.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  // The fatal assertions need a function returning `void`, and they leave only this helper, not
  // the test that called it.
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, octets.data(), octets.size()), static_cast<ssize_t>(octets.size()));
  close(fd);
}

// The "inchange" case is the control: without it, a source that always reported a modification
// would pass all the others.
INSTANTIATE_TEST_SUITE_P(
    SourceScript, SourceModifiee,
    testing::Values(
        CasModification{"inchange", "s.sql", [](const auto&) {}, "aucune erreur"},
        CasModification{"octets_ajoutes", "s.sql", [](const auto& p) { Ajouter(p, "INSERT INTO t VALUES (2);\n"); },
                        modifie},
        CasModification{"fichier_raccourci", "s.sql", [](const auto& p) { std::filesystem::resize_file(p, 1000); },
                        modifie},
        CasModification{"fichier_vide", "s.sql", [](const auto& p) { std::filesystem::resize_file(p, 0); }, modifie},
        CasModification{"reecrit_a_la_meme_taille", "s.sql",
                        [](const auto& p) {
                          const int fd = open(p.c_str(), O_WRONLY | O_CLOEXEC);
                          // Replaces bytes 10 and 11 in place. The file is opened without
                          // `O_TRUNC`, so its size stays the same and only its dates can betray
                          // the write.
                          ASSERT_EQ(pwrite(fd, "ZZ", 2, 10), 2);
                          close(fd);
                        },
                        modifie},
        // La date de modification remise : la date de l'inode, elle, ne revient pas.
        CasModification{"reecrit_a_la_meme_taille_date_remise", "s.sql",
                        [](const auto& p) {
                          const int fd = open(p.c_str(), O_WRONLY | O_CLOEXEC);
                          ASSERT_EQ(pwrite(fd, "ZZ", 2, 10), 2);
                          close(fd);
                          const timespec jadis[2] = {{1000000000, 0}, {1000000000, 0}};
                          // These must be the same seconds as in the test body, so that size and
                          // modification time are both back to what the source saw on opening.
                          ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), jadis, 0), 0);
                        },
                        modifie},
        // Une nouvelle version enregistrée par renommage : le fichier lu ne change pas, son nom si.
        CasModification{"remplace_par_renommage", "s.sql",
                        [](const auto& p) {
                          // The copy sits beside the original, hence on the same file system, as
                          // `rename` requires. The open descriptor keeps the old inode, so the
                          // replacement shows only by looking at the path again.
                          const std::filesystem::path autre = p.string() + ".nouveau";
                          std::filesystem::copy_file(p, autre);
                          std::filesystem::rename(autre, p);
                        },
                        modifie},
        CasModification{"gzip_membre_ajoute", "s.sql.gz",
                        [](const auto& p) { Ajouter(p, test::CompresserGzip("INSERT INTO t VALUES (2);\n")); },
                        modifie}),
    [](const auto& info) { return std::string(info.param.nom); });

}  // namespace
}  // namespace morvelle
