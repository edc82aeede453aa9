// Fichiers texte : découpage en lignes à la lecture, CR LF et fichier temporaire à l'écriture,
// messages des échecs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "DossierTemporaire.h"
#include "LimiteTailleFichier.h"
#include "analyse/ErreurFichier.h"
#include "analyse/FichierEcriture.h"
#include "analyse/FichierLecture.h"

namespace morvelle {
namespace {

using namespace std::string_view_literals;
using test::DossierTemporaire;
using test::LimiteTailleFichier;

// Reads a whole file into strings that outlive the reader. The end is tested before each read, so
// an empty file gives an empty vector and not one empty line. An ErreurFichier from opening or
// reading passes through to the caller, which the failure tests further down depend on.
std::vector<std::string> LireLignes(const std::filesystem::path& chemin) {
  FichierLecture f(chemin);
  f.Ouvrir();
  std::vector<std::string> lignes;
  while (!f.FinFichier()) lignes.emplace_back(f.LireLigne());
  f.Fermer();
  return lignes;
}

// Message complet (avec son point) de l'ErreurFichier levée par `action`, ou « aucune erreur ».
template <typename Action>
std::string MessageEchec(Action action) {
  // Only ErreurFichier is turned into text; an exception of another type escapes and fails the
  // test.
  try {
    action();
  } catch (const ErreurFichier& e) {
    return e.what();
  }
  // This text differs from each expected message, so an action that wrongly succeeds fails the
  // comparison.
  return "aucune erreur";
}

// ---------------------------------------------------------------------------------------------
// Lecture : règles de découpage

struct CasLignes {
  const char* nom;
  // A view keeps its own length, so a case can hold NUL bytes if its literal has the sv suffix.
  // Without the suffix, the length would stop at the first NUL.
  std::string_view octets;
  std::vector<std::string> lignes;
};

// Nom du cas dans les messages d'échec, au lieu de ses octets.
void PrintTo(const CasLignes& cas, std::ostream* os) { *os << cas.nom; }

class DecoupageLignes : public testing::TestWithParam<CasLignes> {};

// The bytes go through a real file, so the case covers opening and reading as well as splitting.
TEST_P(DecoupageLignes, SuitLesReglesDeLigne) {
  DossierTemporaire dossier;
  EXPECT_EQ(LireLignes(dossier.Ecrire("script.sql", GetParam().octets)), GetParam().lignes);
}

// LF ends a line, with or without a CR just before it; another CR is dropped and joins its two
// sides. In "ab\r\r\ncd" the first CR vanishes and the second belongs to the line end, giving "ab"
// and "cd". Ctrl-Z ends the file only as the first byte of a line and is ordinary data elsewhere.
// Literals are split after \x1a where a hexadecimal digit follows, since "\x1aa" would be read as
// a single escape.
INSTANTIATE_TEST_SUITE_P(
    FichierLecture, DecoupageLignes,
    testing::Values(CasLignes{"LF_seul", "a\nbc\n", {"a", "bc"}}, CasLignes{"CR_LF", "a\r\nbc\r\n", {"a", "bc"}},
                    CasLignes{"LF_et_CR_LF_melanges", "a\nb\r\nc\n", {"a", "b", "c"}},
                    CasLignes{"CR_isole_supprime", "abc\rdef\r\n", {"abcdef"}},
                    CasLignes{"CR_isole_en_tete_et_en_fin", "\rab\r", {"ab"}},
                    CasLignes{"CR_CR_LF", "ab\r\r\ncd", {"ab", "cd"}},
                    CasLignes{"derniere_ligne_sans_fin", "a\nb", {"a", "b"}},
                    CasLignes{"fin_de_ligne_finale_sans_ligne_vide", "a\n", {"a"}}, CasLignes{"fichier_vide", "", {}},
                    CasLignes{"lignes_vides", "\n\r\n\n", {"", "", ""}},
                    CasLignes{"ctrl_z_en_tete_de_ligne_finit", "a\n\x1a\nb\n", {"a"}},
                    CasLignes{"ctrl_z_seul_en_derniere_ligne", "a\r\n\x1a", {"a"}},
                    CasLignes{"ctrl_z_en_tete_du_fichier",
                              "\x1a"
                              "a\n",
                              {}},
                    CasLignes{"ctrl_z_apres_ligne_vide", "a\n\n\x1a", {"a", ""}},
                    CasLignes{"ctrl_z_dans_la_ligne_ordinaire",
                              "a\x1a"
                              "b\n\x1a",
                              {"a\x1a"
                               "b"}},
                    // Le CR isolé ne coupe pas la ligne : le Ctrl-Z qui le suit n'est pas en tête.
                    CasLignes{"ctrl_z_apres_cr_isole",
                              "a\r\x1a"
                              "b\n",
                              {"a\x1a"
                               "b"}},
                    CasLignes{"ctrl_z_apres_blanc", " \x1a\n", {" \x1a"}},
                    CasLignes{"octets_nuls_gardes", "a\0b\n\0\n"sv, {std::string("a\0b", 3), std::string(1, '\0')}},
                    CasLignes{"octets_binaires_gardes", "\x01\xff\xfe\x7f\n", {"\x01\xff\xfe\x7f"}}),
    [](const auto& info) { return std::string(info.param.nom); });

// Checks that a line of more than 3 MiB comes back whole and that its neighbours, one short and
// one of exactly 1 MiB, are not disturbed.
TEST(FichierLecture, LigneBienPlusLongueQueLeTampon) {
  DossierTemporaire dossier;
  std::string longue(3 * (1 << 20) + 7, 'x');
  // Marks spread through the run of x reveal a block that is lost, repeated or moved, which a
  // uniform line would show only by its length. The step 4093 does not divide a power of two, so
  // the marks fall at shifting offsets within such blocks: 'a' at 0, then 'l' at 4093, since 4093
  // % 26 is 11.
  for (std::size_t i = 0; i < longue.size(); i += 4093) longue[i] = static_cast<char>('a' + i % 26);
  std::string autre(1 << 20, 'y');
  auto chemin = dossier.Ecrire("long.sql", "court\r\n" + longue + "\r\n" + autre + "\nfin");
  std::vector<std::string> lignes = LireLignes(chemin);
  ASSERT_EQ(lignes.size(), 4u);
  EXPECT_EQ(lignes[0], "court");
  // A plain comparison inside EXPECT_TRUE keeps a failure from printing megabytes of text; only
  // the length is reported.
  EXPECT_TRUE(lignes[1] == longue) << "ligne longue altérée, longueur " << lignes[1].size();
  EXPECT_TRUE(lignes[2] == autre) << "longueur " << lignes[2].size();
  EXPECT_EQ(lignes[3], "fin");
}

// Un CR LF, un CR isolé ou un Ctrl-Z de tête qui tombe au bord d'un remplissage du tampon se lit
// comme ailleurs ; les bords essayés sont les tailles de tampon usuelles.
TEST(FichierLecture, FinsDeLigneAuBordDuTampon) {
  DossierTemporaire dossier;
  std::string octets;
  std::vector<std::string> attendues;
  // Eleven edges, from 4 KiB to 4 MiB, are placed in one file. With bord = 4096, the first line
  // has 4095 bytes, so CR is at 4095 and LF at 4096. Then avant takes 6143 - 4097 = 2046 bytes,
  // which puts the lone CR at 6143 and z at 6144. The file then holds 6146 bytes, less than the
  // next edge, so the unsigned subtractions cannot wrap.
  for (std::size_t bord = 1 << 12; bord <= (1 << 22); bord <<= 1) {
    // CR à bord − 1, LF à bord
    std::string ligne(bord - 1 - octets.size(), 'c');
    octets += ligne + "\r\n";
    attendues.push_back(ligne);
    // CR isolé à 3·bord/2 − 1, suivi d'un octet ordinaire
    std::size_t milieu = bord + bord / 2;
    std::string avant(milieu - 1 - octets.size(), 'd');
    octets += avant + "\rz\n";
    // The lone CR disappears without cutting the line, so z is joined to the text before it.
    attendues.push_back(avant + "z");
  }
  EXPECT_TRUE(LireLignes(dossier.Ecrire("bords.sql", octets)) == attendues);

  // Each edge is tried twice with Ctrl-Z at the same offset, once where it ends the file and once
  // where it is data. What differs is the byte before it, which the reader must still take into
  // account when the two fall in different fills.
  for (std::size_t bord : {std::size_t{1} << 12, std::size_t{1} << 16, std::size_t{1} << 20}) {
    // One byte shorter than the edge: LF lands at bord - 1 and Ctrl-Z at bord, at the head of a
    // line, so "apres" must not be returned.
    std::string ligne(bord - 1, 'x');
    EXPECT_EQ(LireLignes(dossier.Ecrire("ctrlz.sql", ligne + "\n\x1a"
                                                             "apres\n")),
              std::vector<std::string>{ligne})
        << "Ctrl-Z à l'octet " << bord;
    // Here the x bytes run right up to the edge with no LF, so Ctrl-Z at offset bord is inside the
    // line and must be kept.
    std::string pleine(bord, 'x');
    EXPECT_EQ(LireLignes(dossier.Ecrire("ctrlz2.sql", pleine + "\x1a\n")), std::vector<std::string>{pleine + "\x1a"})
        << "Ctrl-Z ordinaire à l'octet " << bord;
  }
}

// The second Ouvrir comes without a Fermer and after a partial read. Text already buffered must be
// discarded, otherwise the next line would be "trois" and not "un".
TEST(FichierLecture, OuvrirDeNouveauRepartDuPremierOctet) {
  DossierTemporaire dossier;
  FichierLecture f(dossier.Ecrire("s.sql", "un\ndeux\ntrois\n"));
  f.Ouvrir();
  EXPECT_EQ(f.LireLigne(), "un");
  EXPECT_EQ(f.LireLigne(), "deux");
  f.Ouvrir();
  EXPECT_EQ(f.LireLigne(), "un");
}

// Progress counts bytes of the file, not characters returned: 4 for "un\r\n", 7 for "deux\rx\n"
// and 5 for "trois" make 16. Line ends and the dropped CR are included, and the last line needs no
// LF for the count to reach the size.
TEST(FichierLecture, LAvancementAtteintLaTailleDuFichier) {
  DossierTemporaire dossier;
  FichierLecture f(dossier.Ecrire("s.sql", "un\r\ndeux\rx\ntrois"));
  f.Ouvrir();
  while (!f.FinFichier()) f.LireLigne();
  EXPECT_EQ(f.Taille(), 16u);
  EXPECT_EQ(f.OctetsLus(), f.Taille());
}

// ---------------------------------------------------------------------------------------------
// Écriture

TEST(FichierEcriture, ChaqueLigneFinitParCrLf) {
  DossierTemporaire dossier;
  FichierEcriture f(dossier.Chemin("sortie.sql"));
  f.Ouvrir();
  for (std::string_view l : {"a"sv, ""sv, "b\tc"sv, "n\0l"sv}) f.EcrireLigne(l);
  f.Valider();
  EXPECT_EQ(DossierTemporaire::Lire(dossier.Chemin("sortie.sql")), "a\r\n\r\nb\tc\r\nn\0l\r\n"sv);
}

// Mixes short lines with one above 3 MiB and two that measure 1 MiB + 1 byte each once CR LF is
// added. A long line written ahead of shorter text still waiting in a buffer would change the
// order and fail the comparison.
TEST(FichierEcriture, LignesPlusLonguesQueLeTamponGardentLeurOrdre) {
  DossierTemporaire dossier;
  const std::string grande(3 * (1 << 20) + 5, 'g');
  const std::string presquePleine((1 << 20) - 1, 'p');
  const std::vector<std::string> lignes = {"debut", grande, "milieu", presquePleine, presquePleine, "fin"};
  FichierEcriture f(dossier.Chemin("sortie.sql"));
  f.Ouvrir();
  for (const std::string& l : lignes) f.EcrireLigne(l);
  f.Valider();
  EXPECT_TRUE(DossierTemporaire::Lire(dossier.Chemin("sortie.sql")) == test::AvecCrLf(lignes));
}

// Writing goes beside the target, and Valider puts the result in place.
TEST(FichierEcriture, LaCibleNeChangeQuAValider) {
  DossierTemporaire dossier;
  auto cible = dossier.Ecrire("sortie.sql", "ancien\n");
  FichierEcriture f(cible);
  f.Ouvrir();
  // Each line takes 27 bytes plus CR LF, so about 2.9 MB are written before the old content is
  // checked. A short output could pass merely because it was still in memory.
  for (int i = 0; i < 100000; ++i) f.EcrireLigne("nouveau contenu de la ligne");
  EXPECT_EQ(DossierTemporaire::Lire(cible), "ancien\n");
  f.Valider();
  EXPECT_EQ(DossierTemporaire::Lire(cible).substr(0, 29), "nouveau contenu de la ligne\r\n");
  // The folder must hold the target alone, which proves that no temporary file is left after
  // success.
  EXPECT_EQ(dossier.Contenu(), std::set<std::string>{"sortie.sql"});
}

// Covers the ways to give up an output: an explicit Abandonner, destruction without Valider, and
// destruction when the target did not exist before. In the last case no new file may appear.
TEST(FichierEcriture, AbandonLaisseLaCibleIntacteSansTemporaire) {
  DossierTemporaire dossier;
  auto cible = dossier.Ecrire("sortie.sql", "ancien\n");
  {
    FichierEcriture f(cible);
    f.Ouvrir();
    // 3 MiB in one line, so that there is a sizeable output to discard.
    f.EcrireLigne(std::string(3 << 20, 'n'));
    f.Abandonner();
    // Checked while f is still alive, so the cleanup is credited to Abandonner and not to the
    // destructor.
    EXPECT_EQ(DossierTemporaire::Lire(cible), "ancien\n");
    EXPECT_EQ(dossier.Contenu(), std::set<std::string>{"sortie.sql"});
  }
  {
    // Détruit sans Valider, comme quand une exception traverse le parcours.
    FichierEcriture f(cible);
    f.Ouvrir();
    f.EcrireLigne("perdu");
  }
  EXPECT_EQ(DossierTemporaire::Lire(cible), "ancien\n");
  EXPECT_EQ(dossier.Contenu(), std::set<std::string>{"sortie.sql"});
  {
    FichierEcriture f(dossier.Chemin("nouveau.sql"));
    f.Ouvrir();
    f.EcrireLigne("perdu");
  }
  EXPECT_EQ(dossier.Contenu(), std::set<std::string>{"sortie.sql"});
}

// Input and output share one path. This works because the script keeps its old content until
// Valider: opening the output first must not truncate what is about to be read.
TEST(FichierEcriture, EcrireSurLeFichierLuNePerdRien) {
  DossierTemporaire dossier;
  std::string script;
  std::vector<std::string> lignes;
  for (int i = 0; i < 100000; ++i) {
    lignes.push_back("INSERT INTO t VALUES (" + std::to_string(i) + ", '2004-01-31');");
    script += lignes.back() + "\n";
  }
  auto chemin = dossier.Ecrire("script.sql", script);
  // Dans l'ordre du parcours de mise à jour : la sortie est ouverte avant le script.
  FichierEcriture sortie(chemin);
  sortie.Ouvrir();
  FichierLecture entree(chemin);
  entree.Ouvrir();
  while (!entree.FinFichier()) sortie.EcrireLigne(entree.LireLigne());
  entree.Fermer();
  // The replacement comes after the last line is read and the input is closed. The result differs
  // from the script only in its line ends, LF having become CR LF.
  sortie.Valider();
  EXPECT_TRUE(DossierTemporaire::Lire(chemin) == test::AvecCrLf(lignes));
  EXPECT_EQ(dossier.Contenu(), std::set<std::string>{"script.sql"});
}

class DroitsNouveauFichier : public testing::TestWithParam<mode_t> {};

// A new output must get the rights of an ordinarily created file, 0666 less the mask: 022 gives
// 0644, 027 gives 0640, 077 gives 0600 and 002 gives 0664. A temporary file created with private
// rights would fail for the masks other than 077.
TEST_P(DroitsNouveauFichier, SuiventLUmask) {
  DossierTemporaire dossier;
  const mode_t masque = GetParam();
  // The umask belongs to the whole process, and reading it means setting it. The old value is kept
  // here and put back before the assertions, so a failed check does not change the rights used by
  // later tests.
  const mode_t ancien = umask(masque);
  FichierEcriture f(dossier.Chemin("sortie.sql"));
  f.Ouvrir();
  f.EcrireLigne("x");
  f.Valider();
  umask(ancien);
  struct stat etat {};
  ASSERT_EQ(stat(dossier.Chemin("sortie.sql").c_str(), &etat), 0);
  // The mask 0777 removes the file type bits, which st_mode also carries.
  EXPECT_EQ(etat.st_mode & 0777, 0666 & ~masque);
}

INSTANTIATE_TEST_SUITE_P(FichierEcriture, DroitsNouveauFichier, testing::Values(022, 027, 077, 002));

// A missing parent folder and a parent that is a regular file must give the same message, although
// the system reports them as different errors.
TEST(FichierEcriture, EchecsALOuverture) {
  DossierTemporaire dossier;
  EXPECT_EQ(MessageEchec([&] {
              FichierEcriture f(dossier.Chemin("manquant/sortie.sql"));
              f.Ouvrir();
            }),
            "Nom de fichier incorrect.");
  dossier.Ecrire("fichier", "x");
  EXPECT_EQ(MessageEchec([&] {
              FichierEcriture f(dossier.Chemin("fichier/sortie.sql"));
              f.Ouvrir();
            }),
            "Nom de fichier incorrect.");
}

TEST(FichierEcriture, AccesRefuse) {
  // Root can write in spite of the permission bits, so the expected refusal would not occur.
  if (geteuid() == 0) GTEST_SKIP() << "root passe outre les droits des fichiers";
  DossierTemporaire dossier;
  auto cible = dossier.Ecrire("lecture-seule.sql", "ancien\n");
  // The folder stays writable, so replacing the file by a rename would be allowed by the system.
  // The refusal therefore has to come from the rights of the target itself.
  std::filesystem::permissions(cible, std::filesystem::perms::owner_read);
  EXPECT_EQ(MessageEchec([&] {
              FichierEcriture f(cible);
              f.Ouvrir();
            }),
            "Accès au fichier refusé.");
  EXPECT_EQ(DossierTemporaire::Lire(cible), "ancien\n");

  std::filesystem::create_directory(dossier.Chemin("ferme"));
  // The opposite situation: the folder can be crossed and listed, but no file can be created in
  // it. Execute permission is kept so that the failure concerns creation and not path lookup.
  std::filesystem::permissions(dossier.Chemin("ferme"),
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_EQ(MessageEchec([&] {
              FichierEcriture f(dossier.Chemin("ferme/sortie.sql"));
              f.Ouvrir();
            }),
            "Accès au fichier refusé.");
}

// The output would be about 9.4 MB, 200000 lines of 47 bytes, far above the 64 KiB limit.
TEST(FichierEcriture, EchecDEcritureLaisseLaCibleIntacte) {
  DossierTemporaire dossier;
  auto cible = dossier.Ecrire("sortie.sql", "ancien\n");
  std::string message;
  {
    // The inner block confines the limit to the writing and ends before the results are checked.
    LimiteTailleFichier limite(64 * 1024);
    message = MessageEchec([&] {
      FichierEcriture f(cible);
      f.Ouvrir();
      for (int i = 0; i < 200000; ++i) f.EcrireLigne("une ligne de sortie assez longue pour remplir");
      // Valider is inside the action because buffered text may fail only when it is flushed.
      // Either way, the exception destroys f, which must then remove its temporary file.
      f.Valider();
    });
  }
  EXPECT_EQ(message, "Erreur E/S " + std::to_string(EFBIG) + ".");
  EXPECT_EQ(DossierTemporaire::Lire(cible), "ancien\n");
  EXPECT_EQ(dossier.Contenu(), std::set<std::string>{"sortie.sql"});
}

// ---------------------------------------------------------------------------------------------
// Messages d'échec

struct CasMessage {
  const char* nom;
  int numero;
  const char* chemin;  // relatif au dossier du test
  const char* message;
};

// Nom du cas dans les messages d'échec, au lieu de ses octets.
void PrintTo(const CasMessage& cas, std::ostream* os) { *os << cas.nom; }

class MessageErreur : public testing::TestWithParam<CasMessage> {};

// The error is built directly from a number and a path, without provoking the failure. message()
// has no final point, what() adds it, and the number stays available.
TEST_P(MessageErreur, MessageFrancaisEtPointFinal) {
  DossierTemporaire dossier;
  const CasMessage& c = GetParam();
  ErreurFichier erreur(c.numero, dossier.Chemin(c.chemin));
  EXPECT_EQ(erreur.message(), c.message);
  EXPECT_EQ(std::string(erreur.what()), std::string(c.message) + ".");
  EXPECT_EQ(erreur.numero(), c.numero);
}

// ENOENT alone is not enough to choose the text, so the path is examined too: "absent.sql" sits in
// a folder that exists, whereas "absent/absent.sql" does not. Numbers without a text of their own
// are shown in decimal.
INSTANTIATE_TEST_SUITE_P(ErreurFichier, MessageErreur,
                         testing::Values(CasMessage{"fichier_absent", ENOENT, "absent.sql", "Fichier introuvable"},
                                         CasMessage{"dossier_absent", ENOENT, "absent/absent.sql",
                                                    "Nom de fichier incorrect"},
                                         CasMessage{"trop_de_fichiers", EMFILE, "s.sql", "Trop de fichiers ouverts"},
                                         CasMessage{"acces_refuse", EACCES, "s.sql", "Accès au fichier refusé"},
                                         CasMessage{"disque_plein", ENOSPC, "s.sql", "Disque plein"},
                                         CasMessage{"autre_erreur", EIO, "s.sql", "Erreur E/S 5"},
                                         CasMessage{"autre_erreur_a_deux_chiffres", EISDIR, "s.sql", "Erreur E/S 21"}),
                         [](const auto& info) { return std::string(info.param.nom); });

struct CasPoint {
  const char* nom;
  std::string_view message;
  std::string_view affiche;
};

// Nom du cas dans les messages d'échec, au lieu de ses octets.
void PrintTo(const CasPoint& cas, std::ostream* os) { *os << cas.nom; }

class PointFinal : public testing::TestWithParam<CasPoint> {};

// The point is added only if the last byte is greater than '.', which is 0x2E. So '/' (0x2F) gets
// one, while '-' (0x2D), '!' (0x21) and the point itself do not. The byte has to be compared as
// unsigned, or 0xA9 would count as negative; an empty text has no last byte and stays empty.
TEST_P(PointFinal, AjouteQuandLeDernierOctetSuitLePoint) {
  EXPECT_EQ(ErreurFichier::AvecPoint(std::string(GetParam().message)), GetParam().affiche);
}

INSTANTIATE_TEST_SUITE_P(
    ErreurFichier, PointFinal,
    testing::Values(CasPoint{"lettre", "Disque plein", "Disque plein."},
                    CasPoint{"chiffre", "Erreur E/S 5", "Erreur E/S 5."}, CasPoint{"barre_oblique", "a/", "a/."},
                    // Le dernier octet de « é » en UTF-8 vaut 0xA9 : après « . ».
                    CasPoint{"lettre_accentuee", "refus\xc3\xa9", "refus\xc3\xa9."},
                    CasPoint{"deja_un_point", "Fin.", "Fin."}, CasPoint{"tiret_avant_le_point", "a -", "a -"},
                    CasPoint{"exclamation_avant_le_point", "Attention !", "Attention !"}, CasPoint{"vide", "", ""}),
    [](const auto& info) { return std::string(info.param.nom); });

// Checks the same messages from real failures of the reader, where the number comes from the
// system and not from the test.
TEST(ErreurFichier, OuvertureDuScriptEnLecture) {
  DossierTemporaire dossier;
  auto lire = [](std::filesystem::path chemin) { return MessageEchec([&] { LireLignes(chemin); }); };
  EXPECT_EQ(lire(dossier.Chemin("absent.sql")), "Fichier introuvable.");
  EXPECT_EQ(lire(dossier.Chemin("absent/script.sql")), "Nom de fichier incorrect.");
  dossier.Ecrire("fichier", "x");
  EXPECT_EQ(lire(dossier.Chemin("fichier/script.sql")), "Nom de fichier incorrect.");
  // Un dossier s'ouvre mais ne se lit pas : l'erreur porte le numéro du système.
  std::filesystem::create_directory(dossier.Chemin("dossier.sql"));
  EXPECT_EQ(lire(dossier.Chemin("dossier.sql")), "Erreur E/S " + std::to_string(EISDIR) + ".");
}

TEST(ErreurFichier, ScriptIllisible) {
  if (geteuid() == 0) GTEST_SKIP() << "root passe outre les droits des fichiers";
  DossierTemporaire dossier;
  auto chemin = dossier.Ecrire("ferme.sql", "x\n");
  // Removing all the rights lets the file be found but not opened, which separates a refusal from
  // an absent file.
  std::filesystem::permissions(chemin, std::filesystem::perms::none);
  EXPECT_EQ(MessageEchec([&] { LireLignes(chemin); }), "Accès au fichier refusé.");
}

}  // namespace
}  // namespace morvelle
