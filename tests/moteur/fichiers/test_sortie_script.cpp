// Écriture du script de sortie : la cible n'est remplacée qu'à Valider(), jamais abîmée par un
// échec ; droits gardés, liens suivis, tubes et périphériques écrits sur place, compression.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "AidesFichiers.h"
#include "DossierTemporaire.h"
#include "LimiteTailleFichier.h"
#include "moteur/fichiers/SortieScript.h"
#include "moteur/fichiers/SourceScript.h"

namespace morvelle {
namespace {

using namespace std::string_view_literals;
using test::DossierTemporaire;
using test::EcrireScript;
using test::MessageEchec;
using test::Vrac;
namespace fs = std::filesystem;

using Noms = std::set<std::string>;
using Blocs = std::vector<std::string>;

// Runs SortieScript against real files, links, pipes and a socket, and checks what reaches the
// target, when it does, and what remains after a failure. A typical test calls Ouvrir(), Ecrire()
// block by block, then Valider(); MessageEchec turns a thrown ErreurFichier into text to compare,
// and Contenu() reveals a file left behind. Ordinary targets are replaced at Valider(), whereas
// pipes and standard output receive the bytes in place. The umask and standard output belong to
// the whole process, so the tests that change them restore them before checking results.
mode_t Droits(const fs::path& chemin) {
  struct stat etat {};
  // The mask keeps setuid, setgid and the sticky bit besides the nine ordinary rights. A file that
  // cannot be examined gives 0, which differs from each mode expected in these tests.
  return stat(chemin.c_str(), &etat) == 0 ? etat.st_mode & 07777 : 0;
}

// Texte relu selon le format que le nom annonce, par zlib et libzstd eux-mêmes.
std::string Relire(const fs::path& chemin) {
  if (test::FinitPar(chemin.filename().string(), ".gz")) return test::DecompresserGzip(chemin);
  if (test::FinitPar(chemin.filename().string(), ".zst"))
    return test::DecompresserZstd(DossierTemporaire::Lire(chemin));
  return DossierTemporaire::Lire(chemin);
}

// Lit tout ce qui arrive par `fd` dans un autre fil, jusqu'à la fermeture par l'écrivain.
class Lecteur {
 public:
  // The opening is passed as a function so that it happens inside the thread: opening a named pipe
  // for reading blocks until a writer arrives, and the writer here is the test's own thread.
  explicit Lecteur(std::function<int()> ouvrir)
      : fil_([this, ouvrir = std::move(ouvrir)] {
          const int fd = ouvrir();
          // A failed opening ends the thread with nothing received, so Recu() returns an empty
          // text and the comparison in the test fails.
          if (fd < 0) return;
          char tampon[65536];
          // The loop ends when read returns 0, once the writing end is closed, or a negative value
          // on error.
          ssize_t n;
          while ((n = read(fd, tampon, sizeof tampon)) > 0) recu_.append(tampon, static_cast<std::size_t>(n));
          close(fd);
        }) {}
  std::string Recu() {
    // Joining first is what makes recu_ readable without a lock: the thread has finished appending
    // to it. Call Recu() once, since joining a second time throws.
    fil_.join();
    return recu_;
  }
  ~Lecteur() {
    // Destroying a std::thread that is still joinable ends the program, so a test that leaves
    // before Recu() has its thread joined here.
    if (fil_.joinable()) fil_.join();
  }

 private:
  // Must stay declared before fil_: members are built in declaration order, and the thread starts
  // as soon as fil_ is built. In the other order it could append to a string that does not exist
  // yet.
  std::string recu_;
  std::thread fil_;
};

// ---------------------------------------------------------------------------------------------
// Contenu et remplacement

TEST(SortieScript, EcritLesBlocsTelsQuels) {
  DossierTemporaire dossier;
  // The third block gives its length, 4, because a plain literal would stop at the null byte. The
  // fourth has 3145733 bytes, five more than 3 MiB, so it does not end on a round block boundary.
  const std::vector<std::string> blocs = {"a\r\n", "", std::string("n\0l\r", 4), Vrac(3 * (1 << 20) + 5), "fin"};
  std::string attendu;
  for (const std::string& b : blocs) attendu += b;
  EcrireScript(dossier.Chemin("sortie.sql"), blocs);
  // The comparison sits inside EXPECT_TRUE so that a failure does not print megabytes of binary
  // text.
  EXPECT_TRUE(DossierTemporaire::Lire(dossier.Chemin("sortie.sql")) == attendu);
  EXPECT_EQ(dossier.Contenu(), Noms{"sortie.sql"});
}

TEST(SortieScript, LaCibleNeChangeQuAValider) {
  DossierTemporaire dossier;
  const auto cible = dossier.Ecrire("sortie.sql", "ancien\n");
  const std::string nouveau = Vrac(3 << 20);
  SortieScript sortie(cible);
  sortie.Ouvrir();
  sortie.Ecrire(nouveau.data(), nouveau.size());
  // All 3 MiB have been handed over by now, yet the name must still lead to the old text.
  EXPECT_EQ(DossierTemporaire::Lire(cible), "ancien\n");
  sortie.Valider();
  EXPECT_TRUE(DossierTemporaire::Lire(cible) == nouveau);
  EXPECT_EQ(dossier.Contenu(), Noms{"sortie.sql"});
}

TEST(SortieScript, OuvrirDeNouveauAbandonneLePremierTexte) {
  DossierTemporaire dossier;
  const auto cible = dossier.Chemin("sortie.sql");
  SortieScript sortie(cible);
  sortie.Ouvrir();
  sortie.Ecrire("perdu", 5);
  // Opening again without Valider() drops the first text. If it were kept, the target would read
  // "perdugarde".
  sortie.Ouvrir();
  sortie.Ecrire("garde", 5);
  sortie.Valider();
  EXPECT_EQ(DossierTemporaire::Lire(cible), "garde");
  EXPECT_EQ(dossier.Contenu(), Noms{"sortie.sql"});
}

// Dans l'ordre du parcours de mise à jour : la sortie est ouverte avant le script, le script
// vérifié avant que la sortie ne le remplace.
TEST(SortieScript, EcrireSurLeFichierLuNePerdRien) {
  DossierTemporaire dossier;
  std::string script;
  // The script comes to about 4.4 MB, so reading it through a 1 MiB buffer takes at least five
  // turns of the loop below, with the output being written between reads.
  for (int i = 0; i < 100000; ++i) script += "INSERT INTO t VALUES (" + std::to_string(i) + ", '2004-01-31');\n";
  const auto chemin = dossier.Ecrire("script.sql", script);
  SortieScript sortie(chemin);
  sortie.Ouvrir();
  SourceScript entree(chemin);
  entree.Ouvrir();
  std::vector<char> bloc(1 << 20);
  while (std::size_t n = entree.Lire(bloc.data(), bloc.size())) {
    // One byte replaces one byte, so lengths do not change and it does not matter where a block is
    // cut: "2004" becomes "2005", and the row number 14 becomes 15.
    for (std::size_t i = 0; i < n; ++i)
      if (bloc[i] == '4') bloc[i] = '5';
    sortie.Ecrire(bloc.data(), n);
  }
  // This check has to come before Valider(): until then the name still leads to the file being
  // read, whereas afterwards it leads to the new one.
  EXPECT_NO_THROW(entree.VerifierInchange());
  entree.Fermer();
  sortie.Valider();
  std::string attendu = script;
  for (char& c : attendu)
    if (c == '4') c = '5';
  EXPECT_TRUE(DossierTemporaire::Lire(chemin) == attendu);
  EXPECT_EQ(dossier.Contenu(), Noms{"script.sql"});
}

// ---------------------------------------------------------------------------------------------
// Abandon et échecs : la cible intacte, aucun fichier de plus

struct CasAbandon {
  const char* nom;
  // The last step of the scenario. It may do nothing at all, in which case the destructor is what
  // gives up the output.
  std::function<void(SortieScript&)> finir;  // après Ouvrir() et un premier bloc
  const char* message;
};

void PrintTo(const CasAbandon& cas, std::ostream* os) { *os << cas.nom; }

// Each of the three file names is combined with each of the three endings, which makes nine tests,
// and each test runs with and without an existing target.
class SortieAbandonnee : public testing::TestWithParam<std::tuple<const char*, CasAbandon>> {};

TEST_P(SortieAbandonnee, LaisseLaCibleIntacteSansTemporaire) {
  // Pas de liaison structurée : clang 14 ne la laisse pas capturer par le lambda.
  const char* fichier = std::get<0>(GetParam());
  const CasAbandon& cas = std::get<1>(GetParam());
  for (bool existante : {true, false}) {
    SCOPED_TRACE(existante ? "cible existante" : "nouvelle cible");
    DossierTemporaire dossier;
    const auto cible = dossier.Chemin(fichier);
    if (existante) dossier.Ecrire(fichier, "ancien\n");
    std::string message = MessageEchec([&] {
      // The output lives inside the lambda, so it has been destroyed by the time the folder is
      // examined, whether the lambda returned or threw.
      SortieScript sortie(cible);
      sortie.Ouvrir();
      const std::string bloc = Vrac(64 * 1024);
      sortie.Ecrire(bloc.data(), bloc.size());
      cas.finir(sortie);
    });
    EXPECT_EQ(message, cas.message);
    if (existante) {
      EXPECT_EQ(DossierTemporaire::Lire(cible), "ancien\n");
      EXPECT_EQ(dossier.Contenu(), Noms{fichier});
    } else {
      // With no target at the start, the folder must be empty again: neither a partial output nor
      // a temporary file may remain.
      EXPECT_EQ(dossier.Contenu(), Noms{});
    }
  }
}

// Un échec d'écriture en plein parcours, root compris : la taille des fichiers est bornée
// (EFBIG) le temps d'écrire au-delà.
void EcrireAuDelaDeLaLimite(SortieScript& sortie) {
  // The block does not compress, so the .gz and .zst outputs pass the limit as well: the first 1
  // MiB alone is four times the 256 KiB allowed.
  const std::string bloc = Vrac(1 << 20, 2);
  test::LimiteTailleFichier limite(256 * 1024);
  for (int i = 0; i < 4; ++i) sortie.Ecrire(bloc.data(), bloc.size());
  // Reached if the writes have not failed yet, for instance because bytes are still held back. The
  // error then has to come from here.
  sortie.Valider();
}

INSTANTIATE_TEST_SUITE_P(
    SortieScript, SortieAbandonnee,
    testing::Combine(testing::Values("sortie.sql", "sortie.sql.gz", "sortie.sql.zst"),
                     testing::Values(CasAbandon{"abandon", [](SortieScript& s) { s.Abandonner(); }, "aucune erreur"},
                                     CasAbandon{"detruite_sans_valider", [](SortieScript&) {}, "aucune erreur"},
                                     CasAbandon{"echec_d_ecriture", EcrireAuDelaDeLaLimite, "Fichier trop grand."})),
    [](const auto& info) {
      std::string nom = std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).nom;
      // GoogleTest accepts letters, digits and underscores in these names, so
      // "sortie.sql.gz_abandon" becomes "sortie_sql_gz_abandon".
      for (char& c : nom)
        if (c == '.') c = '_';
      return nom;
    });

// ---------------------------------------------------------------------------------------------
// La cible revue juste avant d'être remplacée

struct CasCibleModifiee {
  const char* nom;
  bool existante;
  std::function<void(const fs::path&)> modifier;  // pendant l'écriture
  const char* reste;                              // ce que la cible contient à la fin (nullptr : absente)
};

void PrintTo(const CasCibleModifiee& cas, std::ostream* os) { *os << cas.nom; }

// Valider() must refuse a target that is no longer in the state seen at Ouvrir(), whether it was
// rewritten, swapped, removed or created meanwhile, and must leave what it finds there.
class SortieCibleModifiee : public testing::TestWithParam<CasCibleModifiee> {};

TEST_P(SortieCibleModifiee, RienNEstRemplace) {
  const CasCibleModifiee& c = GetParam();
  DossierTemporaire dossier;
  const auto cible = dossier.Chemin("sortie.sql");
  if (c.existante) {
    dossier.Ecrire("sortie.sql", "ancien\n");
    // Sets the access and modification times to a fixed second that the first case can restore
    // exactly after its rewrite.
    const timespec jadis[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, cible.c_str(), jadis, 0), 0);
  }
  EXPECT_EQ(MessageEchec([&] {
              SortieScript sortie(cible);
              sortie.Ouvrir();
              sortie.Ecrire("nouveau\n", 8);
              // The change falls after the writes and before Valider(), so nothing but the last
              // look at the target can notice it.
              c.modifier(cible);
              sortie.Valider();
            }),
            "La cible a été modifiée pendant le traitement.");
  if (c.reste != nullptr) {
    EXPECT_EQ(DossierTemporaire::Lire(cible), c.reste);
    EXPECT_EQ(dossier.Contenu(), Noms{"sortie.sql"});
  } else {
    EXPECT_EQ(dossier.Contenu(), Noms{});
  }
}

INSTANTIATE_TEST_SUITE_P(SortieScript, SortieCibleModifiee,
                         testing::Values(
                             // Même taille, date de modification remise : seule la date de l'inode le montre.
                             CasCibleModifiee{"reecrite_a_la_meme_taille_date_remise", true,
                                              [](const fs::path& p) {
                                                const int fd = open(p.c_str(), O_WRONLY | O_CLOEXEC);
                                                // Six bytes go over the first six of the seven in
                                                // "ancien\n". The size stays 7 and the old final
                                                // line feed remains, hence the expected "AUTRE\n\n".
                                                ASSERT_EQ(pwrite(fd, "AUTRE\n", 6, 0), 6);
                                                close(fd);
                                                const timespec jadis[2] = {{1000000000, 0}, {1000000000, 0}};
                                                // Size and modification time now match what they
                                                // were before. The inode's change time does not: the
                                                // system updates it on this very call, and utimensat
                                                // cannot set it.
                                                ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), jadis, 0), 0);
                                              },
                                              "AUTRE\n\n"},
                             // Un autre programme enregistre sa version par renommage, comme le font les éditeurs.
                             CasCibleModifiee{"remplacee_par_renommage", true,
                                              [](const fs::path& p) {
                                                DossierTemporaire::Lire(p);
                                                std::ofstream(p.string() + ".tmp", std::ios::binary) << "version\n";
                                                // The name now leads to another inode, the one of
                                                // the .tmp file, which takes the place of the one
                                                // seen at opening.
                                                fs::rename(p.string() + ".tmp", p);
                                              },
                                              "version\n"},
                             CasCibleModifiee{"supprimee", true, [](const fs::path& p) { fs::remove(p); }, nullptr},
                             CasCibleModifiee{"creee_entre_temps", false,
                                              [](const fs::path& p) { std::ofstream(p, std::ios::binary) << "venu\n"; },
                                              "venu\n"}),
                         [](const auto& info) { return std::string(info.param.nom); });

// Le dossier de la cible est ouvert une fois : le changer ensuite (ici, un lien mis à sa place
// vers un autre dossier) ne change pas où le fichier neuf est nommé.
TEST(SortieScript, DossierGardeDepuisLOuverture) {
  DossierTemporaire dossier;
  fs::create_directory(dossier.Chemin("sortie"));
  fs::create_directory(dossier.Chemin("ailleurs"));
  for (bool existante : {false, true}) {
    SCOPED_TRACE(existante ? "cible existante" : "nouvelle cible");
    // On the second turn the file written by the first is still there. This resets its contents,
    // so that "nouveau" can come from the second run alone.
    if (existante) dossier.Ecrire("sortie/cible.sql", "ancien\n");
    EXPECT_EQ(MessageEchec([&] {
                SortieScript sortie(dossier.Chemin("sortie/cible.sql"));
                sortie.Ouvrir();
                sortie.Ecrire("nouveau\n", 8);
                // The folder opened by the output is now called vrai, and the path
                // sortie/cible.sql leads into ailleurs. An output that went through the path again
                // at Valider() would put its file there.
                fs::rename(dossier.Chemin("sortie"), dossier.Chemin("vrai"));
                fs::create_directory_symlink("ailleurs", dossier.Chemin("sortie"));
                sortie.Valider();
              }),
              "aucune erreur");
    EXPECT_EQ(DossierTemporaire::Lire(dossier.Chemin("vrai/cible.sql")), "nouveau\n");
    EXPECT_TRUE(fs::is_empty(dossier.Chemin("ailleurs")));
    // Removes the link itself, not the folder it names. It has to go first, because a folder
    // cannot be renamed onto a link.
    fs::remove(dossier.Chemin("sortie"));
    fs::rename(dossier.Chemin("vrai"), dossier.Chemin("sortie"));
  }
}

// Même tué sans pouvoir rien nettoyer, le processus ne laisse aucun fichier : le nouveau texte
// n'a pas de nom avant Valider().
TEST(SortieScript, ProcessusTueNeLaisseRien) {
  for (bool existante : {true, false}) {
    SCOPED_TRACE(existante ? "cible existante" : "nouvelle cible");
    DossierTemporaire dossier;
    const auto cible = dossier.Chemin("sortie.sql");
    if (existante) dossier.Ecrire("sortie.sql", "ancien\n");
    const Noms avant = dossier.Contenu();
    // Empties the stdio buffers before the fork, so that the child does not start with a copy of
    // text still waiting to be printed.
    std::fflush(nullptr);
    const pid_t fils = fork();
    ASSERT_GE(fils, 0);
    if (fils == 0) {
      // No exception may leave this block: the child would carry on into the test framework's code
      // as a second copy of the test program.
      try {
        SortieScript sortie(cible);
        sortie.Ouvrir();
        const std::string bloc = Vrac(1 << 20);
        sortie.Ecrire(bloc.data(), bloc.size());
        // Sans fichier sans nom, le temporaire se voit : le test n'a alors plus d'objet.
        if (dossier.Contenu() != avant) _exit(3);
        // SIGKILL cannot be caught, so no destructor runs. What becomes of the unfinished file
        // depends on the system alone, which frees a nameless file once its last descriptor is
        // closed.
        raise(SIGKILL);
      } catch (...) {
      }
      // Reached if an exception was thrown or the signal failed. _exit runs neither destructors
      // nor exit handlers, so the child does not destroy its copies of the parent's objects.
      _exit(1);
    }
    int statut = 0;
    ASSERT_EQ(waitpid(fils, &statut, 0), fils);
    if (WIFEXITED(statut) && WEXITSTATUS(statut) == 3)
      GTEST_SKIP() << "ce système de fichiers ne connaît pas O_TMPFILE";
    EXPECT_TRUE(WIFSIGNALED(statut) && WTERMSIG(statut) == SIGKILL);
    EXPECT_EQ(dossier.Contenu(), avant);
    if (existante) {
      EXPECT_EQ(DossierTemporaire::Lire(cible), "ancien\n");
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Droits, propriétaire, noms

class SortieNouvelleCible : public testing::TestWithParam<mode_t> {};

TEST_P(SortieNouvelleCible, DroitsOrdinairesSelonLUmask) {
  DossierTemporaire dossier;
  const mode_t masque = GetParam();
  const mode_t ancien = umask(masque);
  // MessageEchec returns the failure as text, so an ErreurFichier cannot skip the line that
  // restores the umask.
  std::string message = MessageEchec([&] { EcrireScript(dossier.Chemin("sortie.sql"), {"x"}); });
  umask(ancien);
  EXPECT_EQ(message, "aucune erreur");
  // With the mask 027, 0666 gives 0640; with 077 it gives 0600. No execute bit appears, whatever
  // the mask.
  EXPECT_EQ(Droits(dossier.Chemin("sortie.sql")), 0666 & ~masque);
}

INSTANTIATE_TEST_SUITE_P(SortieScript, SortieNouvelleCible, testing::Values(022, 027, 077, 002));

class SortieCibleExistante : public testing::TestWithParam<mode_t> {};

TEST_P(SortieCibleExistante, GardeSesDroitsEtSonProprietaire) {
  DossierTemporaire dossier;
  const mode_t droits = GetParam();
  const auto cible = dossier.Ecrire("sortie.sql", "ancien\n");
  // En root, la cible appartient à un autre : c'est à lui qu'elle doit rester.
  const uid_t proprietaire = geteuid() == 0 ? 65534 : geteuid();
  const gid_t groupe = geteuid() == 0 ? 65534 : getegid();
  // Root hands the file to user and group 65534, so a replacement left with the ids of the writing
  // process would show. An ordinary user can merely keep its own ids, and the call then changes
  // nothing.
  ASSERT_EQ(chown(cible.c_str(), proprietaire, groupe), 0);
  ASSERT_EQ(chmod(cible.c_str(), droits), 0);
  // Under this umask a newly created file would get 0644, which is none of the modes tried, so the
  // expected mode has to come from the old target.
  const mode_t ancien = umask(022);
  std::string message = MessageEchec([&] { EcrireScript(cible, {"nouveau\n"}); });
  umask(ancien);
  EXPECT_EQ(message, "aucune erreur");
  EXPECT_EQ(DossierTemporaire::Lire(cible), "nouveau\n");
  struct stat etat {};
  ASSERT_EQ(stat(cible.c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 07777, droits);
  EXPECT_EQ(etat.st_uid, proprietaire);
  EXPECT_EQ(etat.st_gid, groupe);
}

// 600 : un fichier privé le reste ; 640 et 751 : des droits que l'umask 022 ne donnerait pas.
INSTANTIATE_TEST_SUITE_P(SortieScript, SortieCibleExistante, testing::Values(0600, 0640, 0751, 0604));

// Un utilisateur ordinaire garde setuid et setgid sur son propre fichier : les droits ne sont
// donnés qu'une fois tout écrit (une écriture les efface).
TEST(SortieScript, SetuidEtSetgidGardesPourLeProprietaire) {
  DossierTemporaire dossier;
  // When the tests run as root, the child becomes another user and must be able to cross this
  // folder to reach the target.
  fs::permissions(dossier.racine(), fs::perms(0755));
  const fs::path sous = dossier.Chemin("a-personne");
  fs::create_directory(sous);
  const uid_t personne = geteuid() == 0 ? 65534 : geteuid();
  const gid_t groupe = geteuid() == 0 ? 65534 : getegid();
  // The folder itself has to belong to that user, because the replacement is created and named
  // beside the target.
  ASSERT_EQ(chown(sous.c_str(), personne, groupe), 0);
  for (mode_t droits : {mode_t{04755}, mode_t{02755}, mode_t{06750}}) {
    // The trace shows the mode in decimal: 04755 appears as 2541.
    SCOPED_TRACE(std::to_string(droits));
    const fs::path cible = sous / "outil.sql";
    dossier.Ecrire("a-personne/outil.sql", "ancien\n");
    ASSERT_EQ(chown(cible.c_str(), personne, groupe), 0);
    // Has to follow chown, which can clear the setuid and setgid bits of the file.
    ASSERT_EQ(chmod(cible.c_str(), droits), 0);
    // The writing takes place in a forked child, so its outcome comes back through the returned
    // message and the file on disk, not through variables.
    EXPECT_EQ(test::MessageSansPrivileges([&] { EcrireScript(cible, {Vrac(70000)}); }), "aucune erreur");
    EXPECT_EQ(Droits(cible), droits);
  }
}

// Dans un dossier à sticky bit, le fichier d'un autre se refuse dès l'ouverture, avant la passe.
TEST(SortieScript, DossierStickyRefuseAvantToutEcrit) {
  if (geteuid() != 0) GTEST_SKIP() << "il faut le fichier d'un autre utilisateur : seul root le prépare";
  DossierTemporaire dossier;
  fs::permissions(dossier.racine(), fs::perms(0755));
  const fs::path partage = dossier.Chemin("partage");
  fs::create_directory(partage);
  // Anyone may create files here, but the sticky bit lets a file be replaced by its owner, the
  // folder's owner or root, and the child is none of these.
  fs::permissions(partage, fs::perms(01777));
  const auto cible = dossier.Ecrire("partage/a-root.sql", "ancien\n");
  // The file's own mode lets the child write to it, so the refusal expected below can come from
  // nothing but the sticky folder.
  fs::permissions(cible, fs::perms(0666));
  EXPECT_EQ(test::MessageSansPrivileges([&] {
              // Neither Ecrire() nor Valider() is called: the refusal must come from Ouvrir()
              // itself, before a long pass over a script has been spent for nothing.
              SortieScript sortie(cible);
              sortie.Ouvrir();
            }),
            "Accès au fichier refusé.");
  EXPECT_EQ(DossierTemporaire::Lire(cible), "ancien\n");
  EXPECT_EQ(dossier.Contenu(), (Noms{"partage", "partage/a-root.sql"}));
}

TEST(SortieScript, NomDe255Octets) {
  // Both names have 255 bytes, the second as 252 + 3. That is the usual limit for one name, so a
  // temporary file named after the target with a suffix added would fail with ENAMETOOLONG.
  for (const std::string& nom : {std::string(255, 'n'), std::string(252, 'z') + ".gz"}) {
    for (bool existante : {false, true}) {
      SCOPED_TRACE(nom.substr(nom.size() - 3) + (existante ? ", cible existante" : ", nouvelle cible"));
      DossierTemporaire dossier;
      if (existante) dossier.Ecrire(nom, "ancien\n");
      EXPECT_EQ(MessageEchec([&] { EcrireScript(dossier.Chemin(nom), {"nouveau\n"}); }), "aucune erreur");
      EXPECT_EQ(Relire(dossier.Chemin(nom)), "nouveau\n");
      EXPECT_EQ(dossier.Contenu(), Noms{nom});
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Liens symboliques : le fichier nommé au bout est remplacé, le lien reste

struct CasLien {
  const char* nom;
  // The first link is the one given as the output; the others continue the chain.
  std::vector<std::pair<const char*, const char*>> liens;  // lien, ce qu'il nomme
  const char* vrai;                                        // fichier au bout de la chaîne
  bool existant;
};

void PrintTo(const CasLien& cas, std::ostream* os) { *os << cas.nom; }

class SortieLien : public testing::TestWithParam<CasLien> {};

TEST_P(SortieLien, RemplaceLeFichierNommeEtGardeLeLien) {
  const CasLien& c = GetParam();
  DossierTemporaire dossier;
  fs::create_directory(dossier.Chemin("sous"));
  if (c.existant) {
    dossier.Ecrire(c.vrai, "ancien\n");
    // A mode that differs from that of an ordinary new file under a common umask, to show that the
    // rights are taken from the file at the end of the links and not made afresh.
    ASSERT_EQ(chmod(dossier.Chemin(c.vrai).c_str(), 0600), 0);
  }
  for (const auto& [lien, nomme] : c.liens) {
    std::string vers = nomme;
    // The table cannot know the test folder, so the seven characters of "RACINE/" stand for it:
    // "RACINE/vrai.sql" becomes the absolute path of vrai.sql in that folder.
    if (vers.rfind("RACINE/", 0) == 0) vers = dossier.Chemin(vers.substr(7)).string();
    fs::create_symlink(vers, dossier.Chemin(lien));
  }
  const Noms avant = [&] {
    Noms n = dossier.Contenu();
    // For a dangling link the real file is the one new entry expected. When it exists already,
    // inserting it into the set changes nothing.
    n.insert(c.vrai);
    return n;
  }();
  const auto cible = dossier.Chemin(c.liens.front().first);
  ASSERT_EQ(MessageEchec([&] { EcrireScript(cible, {"nouveau\n"}); }), "aucune erreur");
  EXPECT_EQ(DossierTemporaire::Lire(dossier.Chemin(c.vrai)), "nouveau\n");
  for (const auto& [lien, nomme] : c.liens) {
    SCOPED_TRACE(lien);
    // Replacing the name given instead of the file it leads to would turn the link into an
    // ordinary file, and the contents alone would not show it.
    EXPECT_TRUE(fs::is_symlink(dossier.Chemin(lien)));
  }
  if (c.existant) {
    EXPECT_EQ(Droits(dossier.Chemin(c.vrai)), 0600u);
  }
  EXPECT_EQ(dossier.Contenu(), avant);
}

// Each relative link is read from the folder that holds it. In the chain, a.sql leads to b.sql,
// then to sous/c.sql, whose "../vrai.sql" starts from sous and so ends at vrai.sql beside a.sql.
INSTANTIATE_TEST_SUITE_P(
    SortieScript, SortieLien,
    testing::Values(
        CasLien{"lien_relatif", {{"lien.sql", "vrai.sql"}}, "vrai.sql", true},
        CasLien{"lien_absolu", {{"lien.sql", "RACINE/vrai.sql"}}, "vrai.sql", true},
        CasLien{"chaine_de_liens",
                {{"a.sql", "b.sql"}, {"b.sql", "sous/c.sql"}, {"sous/c.sql", "../vrai.sql"}},
                "vrai.sql",
                true},
        CasLien{"lien_vers_un_autre_dossier", {{"lien.sql", "sous/vrai.sql"}}, "sous/vrai.sql", true},
        CasLien{"lien_qui_pend", {{"lien.sql", "neuf.sql"}}, "neuf.sql", false},
        CasLien{"lien_qui_pend_vers_un_autre_dossier", {{"lien.sql", "sous/neuf.sql"}}, "sous/neuf.sql", false}),
    [](const auto& info) { return std::string(info.param.nom); });

// ---------------------------------------------------------------------------------------------
// Cibles qui ne sont pas des fichiers ordinaires : écrites sur place

TEST(SortieScript, TubeNommeEcritSurPlace) {
  // Far more than a pipe usually holds, so the writer can finish only if the reader empties the
  // pipe at the same time.
  const std::string texte = Vrac(2 * (1 << 20) + 11);
  for (const char* nom : {"tube.sql", "tube.sql.gz", "tube.sql.zst"}) {
    SCOPED_TRACE(nom);
    DossierTemporaire dossier;
    const auto tube = dossier.Chemin(nom);
    ASSERT_EQ(mkfifo(tube.c_str(), 0600), 0);
    Lecteur lecteur([tube] { return open(tube.c_str(), O_RDONLY | O_CLOEXEC); });
    const std::string message = MessageEchec([&] { EcrireScript(tube, {texte.substr(0, 1000), texte.substr(1000)}); });
    EXPECT_EQ(message, "aucune erreur");
    // Après un échec, un écrivain d'un instant libère le lecteur qui attend.
    if (message != "aucune erreur") close(open(tube.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    // Waits for the end of the stream, which comes when the output closes the pipe.
    std::string recu = lecteur.Recu();
    if (test::FinitPar(nom, ".gz")) {
      // DecompresserGzip reads from a path, so the received bytes go through a file, which is
      // removed before the folder's contents are compared.
      const auto copie = dossier.Ecrire("copie.gz", recu);
      recu = test::DecompresserGzip(copie);
      fs::remove(copie);
    } else if (test::FinitPar(nom, ".zst")) {
      recu = test::DecompresserZstd(recu);
    }
    EXPECT_TRUE(recu == texte);
    struct stat etat {};
    ASSERT_EQ(lstat(tube.c_str(), &etat), 0);
    // lstat looks at the name itself: had the output been put in place by renaming, an ordinary
    // file would stand here instead of the pipe.
    EXPECT_TRUE(S_ISFIFO(etat.st_mode));
    EXPECT_EQ(dossier.Contenu(), Noms{nom});
  }
}

// Une socket se connecterait au service qui l'écoute : refusée avant toute connexion.
TEST(SortieScript, SocketRefusee) {
  DossierTemporaire dossier;
  const auto chemin = dossier.Chemin("prise.sql");
  // The listening socket does not block, so that accept4 below returns at once when nobody has
  // connected instead of hanging the test.
  const int ecoute = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  ASSERT_GE(ecoute, 0);
  sockaddr_un adresse{};
  adresse.sun_family = AF_UNIX;
  // The strict comparison leaves room for the final null byte that strcpy adds.
  ASSERT_LT(chemin.native().size(), sizeof adresse.sun_path);
  std::strcpy(adresse.sun_path, chemin.c_str());
  ASSERT_EQ(bind(ecoute, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse), 0);
  ASSERT_EQ(listen(ecoute, 1), 0);
  EXPECT_EQ(MessageEchec([&] { EcrireScript(chemin, {"GET / HTTP/1.0\r\n\r\n"}); }),
            "Le fichier de sortie est une socket ou un périphérique bloc : choisir un autre nom.");
  // A connection, even one closed since, would still be waiting in the queue and would be accepted
  // here, so a negative result shows that none was made.
  const int client = accept4(ecoute, nullptr, nullptr, SOCK_CLOEXEC);
  EXPECT_LT(client, 0) << "la sortie s'est connectée";
  if (client >= 0) close(client);
  close(ecoute);
  struct stat etat {};
  ASSERT_EQ(lstat(chemin.c_str(), &etat), 0);
  EXPECT_TRUE(S_ISSOCK(etat.st_mode));
  EXPECT_EQ(dossier.Contenu(), Noms{"prise.sql"});
}

// « - » : les octets partent à mesure sur la sortie standard (ici un tube du test), qui reste
// ouverte après Valider().
TEST(SortieScript, SortieStandardEcriteDirectement) {
  int tube[2];
  // Neither end blocks: if the output held its bytes back, the read between the two writes would
  // return at once with nothing instead of waiting for good.
  ASSERT_EQ(pipe2(tube, O_CLOEXEC | O_NONBLOCK), 0);
  // Text still buffered for standard output would otherwise be flushed into the pipe later and mix
  // with the bytes under test.
  std::fflush(stdout);
  const int sortieGardee = dup(STDOUT_FILENO);
  ASSERT_GE(sortieGardee, 0);
  ASSERT_EQ(dup2(tube[1], STDOUT_FILENO), STDOUT_FILENO);
  std::string avantValider, message;
  bool encoreOuverte = false;
  {
    SortieScript sortie("-");
    message = MessageEchec([&] {
      sortie.Ouvrir();
      sortie.Ecrire("INSERT\r\n", 8);
      char tampon[64];
      ssize_t n = read(tube[0], tampon, sizeof tampon);
      // Filled before the second write, so it proves that the first block left at once and did not
      // wait for Valider().
      if (n > 0) avantValider.assign(tampon, static_cast<std::size_t>(n));
      sortie.Ecrire("fin", 3);
      sortie.Valider();
    });
    encoreOuverte = fcntl(STDOUT_FILENO, F_GETFD) != -1;
  }
  // Standard output comes back before the first EXPECT, because failure messages are printed there
  // and would otherwise vanish into the pipe.
  dup2(sortieGardee, STDOUT_FILENO);
  close(sortieGardee);
  close(tube[1]);
  char tampon[64];
  ssize_t n = read(tube[0], tampon, sizeof tampon);
  close(tube[0]);
  EXPECT_EQ(message, "aucune erreur");
  EXPECT_EQ(avantValider, "INSERT\r\n");
  // The first read has already taken the eight bytes of "INSERT\r\n", so "fin" must be all that is
  // left.
  EXPECT_EQ(std::string(tampon, n > 0 ? static_cast<std::size_t>(n) : 0), "fin");
  EXPECT_TRUE(encoreOuverte);
}

// ---------------------------------------------------------------------------------------------
// Échecs à l'ouverture, avant toute écriture

TEST(SortieScript, EchecsALOuverture) {
  DossierTemporaire dossier;
  dossier.Ecrire("fichier", "x");
  fs::create_directory(dossier.Chemin("dossier.sql"));
  dossier.Ecrire("dossier.sql/dedans.sql", "garde\n");
  // This link leads into a folder that does not exist, and the next one names itself. Both are
  // legal to create and fail only when followed.
  fs::create_symlink("manquant/neuf.sql", dossier.Chemin("lien.sql"));
  fs::create_symlink("boucle.sql", dossier.Chemin("boucle.sql"));
  const Noms avant = dossier.Contenu();
  struct Cas {
    const char* nom;
    const char* chemin;
    const char* message;
  };
  for (const Cas& c : {Cas{"dossier absent", "manquant/sortie.sql", "Nom de fichier incorrect."},
                       Cas{"fichier pris pour un dossier", "fichier/sortie.sql",
                           "Nom de fichier incorrect : un élément du chemin n'est pas un dossier."},
                       Cas{"lien vers un dossier absent", "lien.sql", "Nom de fichier incorrect."},
                       // Un dossier ne s'écrit pas, root compris.
                       Cas{"dossier donné pour la sortie", "dossier.sql", "Ce nom est celui d'un dossier."},
                       Cas{"lien qui se nomme lui-même", "boucle.sql", "Boucle de liens symboliques."}}) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(MessageEchec([&] {
                SortieScript sortie(dossier.Chemin(c.chemin));
                sortie.Ouvrir();
              }),
              c.message);
    // Compared after each case, so a failed opening that left something behind is reported under
    // the right trace.
    EXPECT_EQ(dossier.Contenu(), avant);
  }
  EXPECT_EQ(DossierTemporaire::Lire(dossier.Chemin("dossier.sql/dedans.sql")), "garde\n");
}

// Les refus se vérifient dans un fils sans les droits de root, pour que le test tienne en root.
TEST(SortieScript, AccesRefuse) {
  DossierTemporaire dossier;
  fs::permissions(dossier.racine(), fs::perms(0755));
  const auto lectureSeule = dossier.Ecrire("lecture-seule.sql", "ancien\n");
  // Nobody has the right to write, so the refusal holds for an ordinary owner as well as for the
  // child that has given up root.
  fs::permissions(lectureSeule, fs::perms(0444));
  fs::create_directory(dossier.Chemin("ferme"));
  const auto ecrivableDansFerme = dossier.Ecrire("ferme/ecrivable.sql", "ancien\n");
  fs::permissions(ecrivableDansFerme, fs::perms(0666));
  // Closed only after the file inside has been created, since an ordinary user could not add it
  // afterwards.
  fs::permissions(dossier.Chemin("ferme"), fs::perms(0555));
  fs::create_directory(dossier.Chemin("ouvert"));
  fs::permissions(dossier.Chemin("ouvert"), fs::perms(0777));
  const Noms avant = dossier.Contenu();

  auto ecrire = [](fs::path cible) {
    // The path is captured by value, so the action holds its own copy when the child runs it.
    return test::MessageSansPrivileges([cible] { EcrireScript(cible, {"nouveau\n"}); });
  };
  // Le témoin montre que le fils atteint et écrit bien ces dossiers : les refus viennent des
  // droits de chaque cible.
  EXPECT_EQ(ecrire(dossier.Chemin("ouvert/temoin.sql")), "aucune erreur");
  EXPECT_EQ(DossierTemporaire::Lire(dossier.Chemin("ouvert/temoin.sql")), "nouveau\n");
  // Brings the folder back to the state recorded in avant, which the last check compares with.
  fs::remove(dossier.Chemin("ouvert/temoin.sql"));

  EXPECT_EQ(ecrire(lectureSeule), "Accès au fichier refusé.");
  // The name is free here: what is refused is adding an entry to a folder without write
  // permission.
  EXPECT_EQ(ecrire(dossier.Chemin("ferme/sortie.sql")), "Accès au fichier refusé.");
  // Écrivable, mais son dossier ne reçoit pas de nouveau fichier : la cible n'est pas touchée.
  EXPECT_EQ(ecrire(ecrivableDansFerme), "Accès au fichier refusé.");
  EXPECT_EQ(DossierTemporaire::Lire(lectureSeule), "ancien\n");
  EXPECT_EQ(DossierTemporaire::Lire(ecrivableDansFerme), "ancien\n");
  EXPECT_EQ(dossier.Contenu(), avant);
}

// ---------------------------------------------------------------------------------------------
// Compression

struct CasCompression {
  const char* nom;
  const char* fichier;
  // Les blocs ne sont faits qu'au moment du test : chaque processus de test n'en lance qu'un.
  std::function<Blocs()> blocs;
};

void PrintTo(const CasCompression& cas, std::ostream* os) { *os << cas.nom; }

class SortieCompressee : public testing::TestWithParam<CasCompression> {};

TEST_P(SortieCompressee, RelueParLaBibliothequeEtParLaSource) {
  const CasCompression& c = GetParam();
  std::string texte;
  const std::vector<std::string> blocs = c.blocs();
  for (const std::string& b : blocs) texte += b;
  DossierTemporaire dossier;
  // The old contents are plain text under a compressed name, so the format written has to follow
  // from the name and not from what the target held.
  const auto cible = dossier.Ecrire(c.fichier, "ancien\n");
  EcrireScript(cible, blocs);
  const std::string octets = DossierTemporaire::Lire(cible);
  const bool gzip = test::FinitPar(c.fichier, ".gz");
  if (gzip) {
    ASSERT_GE(octets.size(), 2u);
    // gzread hands back a file without a gzip header unchanged, so the decompression below would
    // also pass on plain text. These first two bytes are what shows that the output really is
    // gzip.
    EXPECT_EQ(octets.substr(0, 2), "\x1f\x8b");
    EXPECT_TRUE(test::DecompresserGzip(cible) == texte);
  } else {
    ASSERT_GE(octets.size(), 4u);
    // The four bytes that open a zstd frame. They are required even when no block was written: an
    // empty text must still give a readable frame, not an empty file.
    EXPECT_EQ(octets.substr(0, 4), "\x28\xb5\x2f\xfd");
    EXPECT_TRUE(test::DecompresserZstd(octets) == texte);
  }
  // Closes the loop with the program's own reader, so what SortieScript compresses is also shown
  // to be readable by SourceScript.
  EXPECT_TRUE(test::LireScript(cible) == texte);
  EXPECT_EQ(dossier.Contenu(), Noms{c.fichier});
}

Blocs TexteSqlDeuxFois() {
  std::string t;
  // Each copy is about 2.2 MB of very regular lines, which compress well, unlike the random blocks
  // of the other cases.
  for (int i = 0; i < 50000; ++i) t += "INSERT INTO t VALUES (" + std::to_string(i) + ", '2004-01-31');\r\n";
  return {t, t};
}

// The two incompressible cases also write their suffix in capitals, S.SQL.GZ and s.sql.ZST, which
// must still select compression. Their 3 MiB stay about as large once compressed, followed by a
// block of three bytes.
INSTANTIATE_TEST_SUITE_P(SortieScript, SortieCompressee,
                         testing::Values(CasCompression{"gzip_texte_vide", "s.sql.gz", [] { return Blocs{}; }},
                                         CasCompression{"gzip_petits_blocs", "s.sql.gz",
                                                        [] {
                                                          return Blocs{"a", "", "bc\r\n", std::string(1, '\0')};
                                                        }},
                                         CasCompression{"gzip_texte_sql", "s.sql.gz", TexteSqlDeuxFois},
                                         CasCompression{"gzip_incompressible", "S.SQL.GZ",
                                                        [] {
                                                          return Blocs{Vrac(3 << 20), "fin"};
                                                        }},
                                         CasCompression{"zstd_texte_vide", "s.sql.zst", [] { return Blocs{}; }},
                                         CasCompression{"zstd_petits_blocs", "s.sql.zst",
                                                        [] {
                                                          return Blocs{"a", "", "bc\r\n", std::string(1, '\0')};
                                                        }},
                                         CasCompression{"zstd_texte_sql", "s.sql.zst", TexteSqlDeuxFois},
                                         CasCompression{"zstd_incompressible", "s.sql.ZST",
                                                        [] {
                                                          return Blocs{Vrac(3 << 20), "fin"};
                                                        }}),
                         [](const auto& info) { return std::string(info.param.nom); });

TEST(SortieScript, NomSansSuffixeDeCompressionEcritTelQuel) {
  DossierTemporaire dossier;
  // Only the end of the name counts: "s.gz.sql" ends in .sql, and "gz" is shorter than the suffix
  // ".gz" because it lacks the dot.
  for (const char* nom : {"s.gz.sql", "s.zst.sql", "gz", "s.tgz.sql"}) {
    SCOPED_TRACE(nom);
    EcrireScript(dossier.Chemin(nom), {"abc"});
    EXPECT_EQ(DossierTemporaire::Lire(dossier.Chemin(nom)), "abc");
  }
}

}  // namespace
}  // namespace morvelle
