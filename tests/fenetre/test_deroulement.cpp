// Déroulement de la fenêtre, mené par de vrais clics et de vraies touches : états, abandons,
// second script, mises à jour, compte rendu, échecs, dépôt d'un fichier, fin du programme.
#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <zlib.h>
#include <zstd.h>

#include "../moteur/LimiteTailleFichier.h"
#include "BancFenetre.h"

using morvelle::BoiteMessage;
using morvelle::test::BancFenetre;

namespace {

// Texts compared as whole strings with the status line, so a changed accent, apostrophe or run of
// dots in the window's wording makes these tests fail. The empty string has no constant: it is the
// status expected at start-up.
const QString selectionCrea = QString::fromUtf8("Sélectionner le fichier contenant les 'Create'");
const QString analyseCreate = QString::fromUtf8("Analyse des 'Create'");
const QString aucunChampDate = QString::fromUtf8("Ce script ne contient pas de champ de type \"date\"...");
const QString finAnalyseScript = QString::fromUtf8("Fin d'analyse du script");
const QString finAnalyseDates = QString::fromUtf8("Fin d'analyse des dates");
const QString choixChamps = QString::fromUtf8("Sélectionnez un ou plusieurs champs");
// Does double duty: it is expected on the status line while the output dialog is open, and also as
// the title of that dialog.
const QString saisieSortie = QString::fromUtf8("Saisir le nom du script de sortie");
// Sans décalage, aucune date n'est réécrite.
const QString finTraitementRien = QString::fromUtf8("Fin du traitement : 0 date décalée dans 0 champ");
const QString selectionInserts = QString::fromUtf8("Sélectionner le script contenant les 'insert'");
// Titles of the open dialog, compared with the list of titles the bench has recorded. They differ
// from the status texts shown in the same steps, so the two sets cannot be swapped.
const QString titreCreation = QString::fromUtf8("Sélectionner le script de création des tables");
const QString titreInserts = QString::fromUtf8("Sélectionner le script comportant les insertions");
// This text and the next are the two messages of the end-of-update report. When a run gives cause
// for both, the one about invalid dates is expected.
const QString datesInvalides =
    QString::fromUtf8("Mauvais format de date ou date invalide : des mises à jour n'ont pas été faites");
const QString formatDouteux = QString::fromUtf8("Attention, le format date choisi n'est peut-être pas le bon");
// Expected in place of an interval for a field with no date to show, such as a column holding just
// NULL.
const QString intervalleVide = QStringLiteral("  -----------------");
// Marque, dans les tables, le nom complet du fichier de sortie.
const QString nomSortie = QStringLiteral("<sortie>");

// Les formats compressés par leurs bibliothèques mêmes, pas par le moteur.
QByteArray Compresser(const QString& nom, const QByteArray& texte) {
  // The suffix alone picks the format. A name with neither suffix gets its text back unchanged, so
  // one call can serve compressed and plain rows of a table.
  if (nom.endsWith(QLatin1String(".gz"))) {
    z_stream flux{};
    // 15 is zlib's largest window, and adding 16 asks for a gzip header and trailer instead of the
    // zlib wrapper. Without the 16 the bytes would not form a .gz file.
    if (deflateInit2(&flux, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    // deflateBound is asked after deflateInit2 because the bound depends on the settings chosen
    // there. A buffer of that size lets the single deflate call with Z_FINISH complete; a smaller
    // one could leave data pending.
    QByteArray sortie(static_cast<qsizetype>(deflateBound(&flux, static_cast<uLong>(texte.size()))), '\0');
    // zlib declares its input pointer as non-const but does not write through it, hence the
    // const_cast.
    flux.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(texte.constData()));
    flux.avail_in = static_cast<uInt>(texte.size());
    flux.next_out = reinterpret_cast<Bytef*>(sortie.data());
    flux.avail_out = static_cast<uInt>(sortie.size());
    const int fin = deflate(&flux, Z_FINISH);
    // Cuts the buffer from the worst-case size down to the bytes written; otherwise zero padding
    // would follow the gzip trailer.
    sortie.resize(static_cast<qsizetype>(flux.total_out));
    deflateEnd(&flux);
    // Z_STREAM_END is the one result that means the whole text and the trailer are out. Anything
    // else gives an empty array rather than a truncated file.
    return fin == Z_STREAM_END ? sortie : QByteArray();
  }
  if (nom.endsWith(QLatin1String(".zst"))) {
    // ZSTD_compressBound gives the largest size the result can take, so one call is enough and
    // lack of room cannot be the cause of a failure.
    QByteArray sortie(static_cast<qsizetype>(ZSTD_compressBound(static_cast<std::size_t>(texte.size()))), '\0');
    const std::size_t n = ZSTD_compress(sortie.data(), static_cast<std::size_t>(sortie.size()), texte.constData(),
                                        static_cast<std::size_t>(texte.size()), 3);
    // zstd returns its errors in the same size_t as the length, so the value has to be tested
    // before it serves as a size.
    if (ZSTD_isError(n)) return {};
    sortie.resize(static_cast<qsizetype>(n));
    return sortie;
  }
  return texte;
}

// Counterpart of Compresser, chosen by the same suffixes. A stream that cannot be read gives
// "<illisible>" rather than an empty array, so a broken file cannot pass for an empty one and the
// failed comparison shows what happened.
QByteArray Decompresser(const QString& nom, const QByteArray& octets) {
  QByteArray texte;
  char tampon[4096];
  if (nom.endsWith(QLatin1String(".gz"))) {
    z_stream flux{};
    // With 15 + 16, inflate takes nothing but the gzip format: bytes in the zlib wrapper, or plain
    // text, are refused.
    if (inflateInit2(&flux, 15 + 16) != Z_OK) return "<illisible>";
    flux.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(octets.constData()));
    flux.avail_in = static_cast<uInt>(octets.size());
    int etat = Z_OK;
    // Each pass offers a fresh 4096-byte buffer and keeps what was filled: 10000 bytes of text
    // come out as 4096, 4096 and 1808. A truncated stream does not loop for ever: once inflate can
    // make no progress it returns Z_BUF_ERROR, which ends the loop.
    while (etat == Z_OK) {
      flux.next_out = reinterpret_cast<Bytef*>(tampon);
      flux.avail_out = sizeof tampon;
      etat = inflate(&flux, Z_NO_FLUSH);
      texte.append(tampon, static_cast<qsizetype>(sizeof tampon - flux.avail_out));
    }
    inflateEnd(&flux);
    return etat == Z_STREAM_END ? texte : QByteArray("<illisible>");
  }
  if (nom.endsWith(QLatin1String(".zst"))) {
    ZSTD_DStream* flux = ZSTD_createDStream();
    ZSTD_inBuffer entree{octets.constData(), static_cast<std::size_t>(octets.size()), 0};
    // Starts non-zero so that empty input, for which the loop does not run, ends as "<illisible>"
    // and not as a successfully read empty text.
    std::size_t reste = 1;
    while (entree.pos < entree.size && !ZSTD_isError(reste)) {
      ZSTD_outBuffer sortie{tampon, sizeof tampon, 0};
      // The result is 0 once a frame is fully decoded and flushed, an error code on failure, and
      // otherwise a hint that more input is wanted. A frame cut short therefore leaves a non-zero
      // value when the input runs out.
      reste = ZSTD_decompressStream(flux, &sortie, &entree);
      texte.append(tampon, static_cast<qsizetype>(sortie.pos));
    }
    ZSTD_freeDStream(flux);
    return reste == 0 ? texte : QByteArray("<illisible>");
  }
  return octets;
}

}  // namespace

// Each test builds its own BancFenetre, checks that the window is exposed, then works it from
// outside: answers for the file dialogs are queued on opd (scripts to read) and svd (output)
// before the click that opens the dialog, and the results are read from the status line, the
// lists, the visible controls, the recorded boxes and the written file. A method ending in _data
// fills a table, and Qt Test runs the method of the same name once per row.
class TestDeroulement : public QObject {
  Q_OBJECT

 private slots:
  // Each row gives a sequence of actions and the state the window must end in. The prefix names
  // the target: "opd:" and "svd:" queue a file name for a dialog, or an abandon with "-"; "clic:"
  // clicks a control; "champ:" and "ctrl:" click a field by its index. One boolean covers both
  // btMajDate and gbDecale, because they are shown and hidden together.
  void etats_data() {
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("etat");
    QTest::addColumn<bool>("pnChamps");
    QTest::addColumn<bool>("btFicSortie");
    QTest::addColumn<bool>("btMajDateEtGbDecale");
    QTest::addColumn<int>("nbChamps");

    // Shared opening of several rows: a script with two date fields, read but with nothing chosen
    // yet. From there btFicSortie appears after a field is chosen, and btMajDate after an output
    // is named.
    const QStringList intervalles{"opd:commandes.sql", "clic:btSelectCrea"};
    QTest::newRow("départ") << QStringList{} << QString() << false << false << false << 0;
    QTest::newRow("script de création abandonné au départ : rien ne change")
        << QStringList{"opd:-", "clic:btSelectCrea"} << QString() << false << false << false << 0;
    QTest::newRow("script sans colonne date")
        << QStringList{"opd:sansDate.sql", "clic:btSelectCrea"} << aucunChampDate << false << false << false << 0;
    QTest::newRow("intervalles montrés") << intervalles << finAnalyseDates << true << false << false << 2;
    QTest::newRow("champ choisi") << intervalles + QStringList{"champ:0"} << choixChamps << true << true << false << 2;
    // With no name accepted earlier there is nothing to fall back on: the status stays on the
    // prompt and the update is not offered. The row about abandoning after an accepted name shows
    // the opposite case.
    QTest::newRow("sortie abandonnée sans nom accepté avant")
        << intervalles + QStringList{"champ:0", "svd:-", "clic:btFicSortie"} << saisieSortie << true << true << false
        << 2;
    QTest::newRow("sortie nommée") << BancFenetre::Prete() << nomSortie << true << true << true << 2;
    QTest::newRow("mise à jour faite") << BancFenetre::Prete({"clic:btMajDate"}) << finTraitementRien << true << true
                                       << true << 2;
    QTest::newRow("mise à jour refaite") << BancFenetre::Prete({"clic:btMajDate", "clic:btMajDate"})
                                         << finTraitementRien << true << true << true << 2;
    // Changing the choice of fields withdraws the update even though a name was accepted: the
    // output step has to be gone through again before btMajDate returns.
    QTest::newRow("autre choix après la sortie nommée")
        << BancFenetre::Prete({"ctrl:1"}) << choixChamps << true << true << false << 2;
    QTest::newRow("autre choix après la mise à jour")
        << BancFenetre::Prete({"clic:btMajDate", "champ:1"}) << choixChamps << true << true << false << 2;
    // Once a name has been accepted, abandoning the dialog counts as confirming it: the name is
    // back on the status line and the update is offered again.
    QTest::newRow("sortie abandonnée après un nom accepté")
        << BancFenetre::Prete({"champ:1", "svd:-", "clic:btFicSortie"}) << nomSortie << true << true << true << 2;
    // Finding no date column is a completed reading, not an abandon, so the fields, the output and
    // the update of the previous script all disappear.
    QTest::newRow("script sans date après une mise à jour")
        << BancFenetre::Prete({"clic:btMajDate", "opd:sansDate.sql", "clic:btSelectCrea"}) << aucunChampDate << false
        << false << false << 0;
    QTest::newRow("abandon après un script lu : rien ne change")
        << intervalles + QStringList{"champ:0", "opd:-", "clic:btSelectCrea"} << choixChamps << true << true << false
        << 2;
    // Two files are read for the first click, then the second click is abandoned. The single field
    // comes from creationSeule.sql, which is why 1 is expected here and not 2.
    QTest::newRow("abandon après deux scripts lus : rien ne change")
        << QStringList{"opd:creationSeule.sql", "opd:inserts.sql", "clic:btSelectCrea", "opd:-", "clic:btSelectCrea"}
        << finAnalyseDates << true << false << false << 1;
    // Sans script d'insertions, l'ouverture n'a pas lieu : la fenêtre est comme avant le clic.
    QTest::newRow("script d'insertions abandonné : rien ne change")
        << QStringList{"opd:creationSeule.sql", "opd:-", "clic:btSelectCrea"} << QString() << false << false << false
        << 0;
    QTest::newRow("script d'insertions abandonné après une mise à jour : rien ne change")
        << BancFenetre::Prete({"clic:btMajDate", "opd:creationSeule.sql", "opd:-", "clic:btSelectCrea"})
        << finTraitementRien << true << true << true << 2;
  }

  // Replays the row in a new window, then compares the status line, the visible controls and the
  // length of both lists. No row may bring up a message box, abandons included.
  void etats() {
    QFETCH(QStringList, actions);
    QFETCH(QString, etat);
    BancFenetre banc;
    QVERIFY(banc.exposee);
    banc.EcrireScripts();

    QVERIFY2(banc.Jouer(actions), "une action n'a pas pu se faire (contrôle caché ?)");

    // The expected path is filled in here because the bench's folder is known just at run time,
    // and it takes native separators because the window shows the path that way.
    if (etat == nomSortie) etat = QDir::toNativeSeparators(banc.Chemin(QStringLiteral("sortie.txt")));
    QCOMPARE(banc.Etat(), etat);
    QTEST(banc.Visible("pnChamps"), "pnChamps");
    QTEST(banc.Visible("btFicSortie"), "btFicSortie");
    QTEST(banc.Visible("btMajDate"), "btMajDateEtGbDecale");
    QTEST(banc.Visible("gbDecale"), "btMajDateEtGbDecale");
    // QTEST wants the value to have exactly the type of the column, hence the cast from Qt's size
    // type to int. lesCh and lesDt are checked against the same number because they run in
    // parallel, one interval per field.
    QTEST(static_cast<int>(banc.Entrees("lesCh").size()), "nbChamps");
    QTEST(static_cast<int>(banc.Entrees("lesDt").size()), "nbChamps");
    // Toujours là, quel que soit l'état.
    QVERIFY(banc.Visible("btSelectCrea") && banc.Visible("gbFormat") && banc.Visible("btQuitter") &&
            banc.Visible("stbEtat"));
    QVERIFY(banc.DialoguesJoues());
    QVERIFY(banc.boites.isEmpty());
  }

  // L'exemple complet : liste des champs, intervalles au format français, mise à jour d'un mois
  // des deux champs, sortie ligne pour ligne en CR LF.
  void exempleComplet() {
    // Held in a named local, declared before the bench, so that it lasts for the whole test; an
    // unnamed temporary would end at once. The intervals are expected as 31/01/2004 although the
    // script holds '2004-01-31'.
    const morvelle::test::LocaleFrancaise francais;
    BancFenetre banc;
    QVERIFY(banc.exposee);
    banc.opd->Accepter(banc.Ecrire(QStringLiteral("commandes.sql"), morvelle::test::scriptCommandes));
    QVERIFY(banc.Cliquer("btSelectCrea"));
    QCOMPARE(banc.opd->titres, QStringList{titreCreation});
    // The second INSERT names its columns in another order, (livraison, id), so '2004-03-01' has
    // to be credited to livraison through that list and not by position. This gives livraison two
    // dates, 15/02 and 01/03, and dateCde just one, which is then both ends of its interval.
    QCOMPARE(banc.Entrees("lesCh"), (QStringList{"Commande.dateCde", "Commande.livraison"}));
    QCOMPARE(banc.Entrees("lesDt"), (QStringList{"31/01/2004  -  31/01/2004", "15/02/2004  -  01/03/2004"}));

    QVERIFY(banc.CliquerChamp(0));
    // Shift extends the selection from the first field to this one, so both are chosen; a plain
    // click would have replaced the first.
    QVERIFY(banc.CliquerChamp(1, Qt::ShiftModifier));
    const QString sortie = banc.Chemin(QStringLiteral("sortie.sql"));
    banc.svd->Accepter(sortie);
    QVERIFY(banc.Cliquer("btFicSortie"));
    QCOMPARE(banc.svd->titres, QStringList{saisieSortie});
    QVERIFY(banc.Cliquer("rdMois"));
    // Typing is enough to refresh the preview, since btMajDate has not been clicked yet. One month
    // after 31/01/2004 is 29/02/2004: the day is brought back to the end of the shorter month,
    // here in a leap year.
    banc.TaperNombre(QStringLiteral("1"));
    // En face de chaque champ choisi, ce que la mise à jour va en faire.
    QCOMPARE(banc.Entrees("lesDt"),
             (QStringList{QString::fromUtf8("31/01/2004  -  31/01/2004 → 29/02/2004  -  29/02/2004"),
                          QString::fromUtf8("15/02/2004  -  01/03/2004 → 15/03/2004  -  01/04/2004")}));
    QVERIFY(banc.Cliquer("btMajDate"));

    // Counts values, not lines: one date in dateCde and two in livraison make 3 dates in 2 fields.
    QCOMPARE(banc.Etat(), QString::fromUtf8("Fin du traitement : 3 dates décalées dans 2 champs"));
    QVERIFY(banc.boites.isEmpty());
    // Apart from the three dates the text is copied as it stands: the case of the keywords, the
    // spacing and the statement broken over two lines. Line ends are CR LF, including the one
    // inside that statement.
    QCOMPARE(BancFenetre::Lire(sortie),
             QByteArray("CREATE TABLE Commande (id INTEGER, dateCde DATE, montant NUMERIC(10,2), livraison "
                        "DATETIME);\r\n"
                        "INSERT INTO Commande VALUES (1, '2004-02-29', 12.5, '2004-03-15');\r\n"
                        "insert into Commande (livraison, id) values ('2004-04-01',\r\n"
                        "2);\r\n"));
  }

  // Les définitions seules : le script des insertions est demandé, ses dates relevées, et c'est
  // lui que la mise à jour recopie.
  void scriptSansInsertions() {
    const morvelle::test::LocaleFrancaise francais;
    BancFenetre banc;
    QVERIFY(banc.exposee);
    // Both answers are queued before the click because a single click opens the two dialogs one
    // after the other, and it does not return until both are over.
    banc.opd->Accepter(banc.Ecrire(QStringLiteral("creation.sql"), morvelle::test::scriptCreationSeule));
    banc.opd->Accepter(banc.Ecrire(QStringLiteral("inserts.sql"), morvelle::test::scriptInserts));
    // Collected from inside the dialog, since the status has moved on by the time the click
    // returns. The starting values are the opposite of what is expected, so a hook that did not
    // run would fail the test.
    QString etatSousSecondDialogue;
    bool champsMontres = false;
    banc.opd->pendantDialogue = [&] {
      etatSousSecondDialogue = banc.Etat();
      champsMontres = banc.Visible("pnChamps");
    };
    QVERIFY(banc.Cliquer("btSelectCrea"));

    QCOMPARE(banc.opd->titres, (QStringList{titreCreation, titreInserts}));
    QCOMPARE(etatSousSecondDialogue, selectionInserts);
    QVERIFY(champsMontres);
    QCOMPARE(banc.Etat(), finAnalyseDates);
    QCOMPARE(banc.Entrees("lesCh"), QStringList{"Commande.dateCde"});
    QCOMPARE(banc.Entrees("lesDt"), QStringList{"15/06/2010  -  01/07/2011"});

    QVERIFY(banc.CliquerChamp(0));
    const QString sortie = banc.Chemin(QStringLiteral("sortie.sql"));
    banc.svd->Accepter(sortie);
    QVERIFY(banc.Cliquer("btFicSortie"));
    banc.TaperNombre(QStringLiteral("1"));
    QVERIFY(banc.Cliquer("btMajDate"));
    // The CREATE TABLE of the first script is absent: the output is a copy of the insertions
    // script, its comment line included. No unit was clicked, so the number 1 means one day: 15
    // June becomes 16 June and 1 July becomes 2 July.
    QCOMPARE(BancFenetre::Lire(sortie), QByteArray("-- insertions\r\n"
                                                   "INSERT INTO Commande VALUES (1, '2010-06-16');\r\n"
                                                   "INSERT INTO Commande VALUES (2, '2011-07-02');\r\n"));
    QVERIFY(banc.DialoguesJoues());
  }

  // Just one answer is queued and one title expected: without a date column there is no reason to
  // ask for the insertions script.
  void sansColonneDate() {
    BancFenetre banc;
    QVERIFY(banc.exposee);
    banc.opd->Accepter(banc.Ecrire(QStringLiteral("sansDate.sql"), morvelle::test::scriptSansDate));
    QVERIFY(banc.Cliquer("btSelectCrea"));
    QCOMPARE(banc.Etat(), aucunChampDate);
    // Pas de second script demandé, pas de parcours.
    QCOMPARE(banc.opd->titres, QStringList{titreCreation});
    QVERIFY(!banc.Visible("pnChamps"));
    QVERIFY(banc.Entrees("lesDt").isEmpty());
  }

  // Rien de choisi : chaque ligne recopiée telle quelle, en CR LF, sans message.
  void miseAJourSansSelection() {
    BancFenetre banc;
    QVERIFY(banc.exposee);
    banc.opd->Accepter(banc.Ecrire(QStringLiteral("commandes.sql"), morvelle::test::scriptCommandes));
    QVERIFY(banc.Cliquer("btSelectCrea"));
    QVERIFY(banc.CliquerChamp(0));
    // The field is chosen and then released with Ctrl. Going through a choice is needed because
    // btFicSortie appears on a change of selection, so this is how to reach an update with nothing
    // selected.
    QVERIFY(banc.CliquerChamp(0, Qt::ControlModifier));
    QVERIFY(banc.Trouver<QListWidget>("lesCh")->selectedItems().isEmpty());
    QCOMPARE(banc.Etat(), choixChamps);
    const QString sortie = banc.Chemin(QStringLiteral("sortie.sql"));
    banc.svd->Accepter(sortie);
    QVERIFY(banc.Cliquer("btFicSortie"));
    // A non-zero shift is typed on purpose: the unchanged output then proves that dates outside
    // the chosen fields are left alone, not that the shift was nil.
    banc.TaperNombre(QStringLiteral("5"));
    QVERIFY(banc.Cliquer("btMajDate"));
    QCOMPARE(banc.Etat(), finTraitementRien);
    QVERIFY(banc.boites.isEmpty());
    QCOMPARE(BancFenetre::Lire(sortie), morvelle::test::EnCrLf(morvelle::test::scriptCommandes));
  }

  // Le compte rendu donne le compte de chaque champ choisi puis, en détail, les valeurs laissées
  // telles quelles.
  void messagesFinTraitement_data() {
    QTest::addColumn<QByteArray>("valeurs");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("details");
    const QString un = QString::fromUtf8("T.d : 1 date décalée, 0 valeur non convertie");
    QTest::newRow("dates correctes : rien") << QByteArray("'2004-05-17'), (2, '2010-01-01'") << QString() << QString();
    // 30 February does not exist, so the value is left as it is and listed with its line, field
    // and text, while the valid date beside it is still shifted.
    QTest::newRow("date invalide") << QByteArray("'2004-02-30'), (2, '2010-01-01'") << datesInvalides
                                   << QString::fromUtf8(
                                          "T.d : 1 date décalée, 1 valeur non convertie\n"
                                          "ligne 2\tT.d\t'2004-02-30'");
    // The year 1850 raises a doubt but does not block: both dates are shifted, and no value is
    // listed under the counts.
    QTest::newRow("année hors de 1900 à 2100") << QByteArray("'1850-06-01'), (2, '2010-01-01'") << formatDouteux
                                               << QString::fromUtf8("T.d : 2 dates décalées, 0 valeur non convertie");
    QTest::newRow("les deux : la date invalide l'emporte")
        << QByteArray("'1850-06-01'), (2, '2004-02-30'") << datesInvalides
        << QString::fromUtf8("T.d : 1 date décalée, 1 valeur non convertie\nligne 2\tT.d\t'2004-02-30'");
    QTest::newRow("valeur en Latin-1") << QByteArray("'\xe9t\xe9'), (2,\n'2010-01-01'") << datesInvalides
                                       << QString::fromUtf8(
                                              "T.d : 1 date décalée, 1 valeur non convertie\n"
                                              "ligne 2\tT.d\t'été'");
  }

  // Runs the usual path, reading, choice, output and update by one day, then examines the single
  // report box. Nothing may be shown before the update, even for a script whose dates are wrong.
  void messagesFinTraitement() {
    QFETCH(QByteArray, valeurs);
    QFETCH(QString, message);
    QFETCH(QString, details);
    BancFenetre banc;
    QVERIFY(banc.exposee);
    const QByteArray script = "CREATE TABLE T (id INTEGER, d DATE);\nINSERT INTO T VALUES (1, " + valeurs + ");\n";
    banc.opd->Accepter(banc.Ecrire(QStringLiteral("t.sql"), script));
    QVERIFY(banc.Cliquer("btSelectCrea"));
    // L'analyse ne montre rien, quelles que soient les dates.
    QVERIFY(banc.boites.isEmpty());
    QVERIFY(banc.CliquerChamp(0));
    banc.svd->Accepter(banc.Chemin(QStringLiteral("sortie.sql")));
    QVERIFY(banc.Cliquer("btFicSortie"));
    banc.TaperNombre(QStringLiteral("1"));
    QVERIFY(banc.Cliquer("btMajDate"));

    const QString fin = banc.Etat();
    QVERIFY2(fin.startsWith(QStringLiteral("Fin du traitement : ")), qPrintable(fin));
    // An empty message stands for "no box". The return matters: the checks that follow take the
    // first box of the list, which must not be done on an empty list.
    if (message.isEmpty()) {
      QVERIFY(banc.boites.isEmpty());
      return;
    }
    QCOMPARE(banc.boites.size(), 1);
    QCOMPARE(banc.boites.first().genre, BoiteMessage::Genre::rapport);
    QCOMPARE(banc.boites.first().titre, QStringLiteral("Morvelle"));
    QCOMPARE(banc.boites.first().texte, message);
    QCOMPARE(banc.boites.first().details, details);
    QCOMPARE(banc.boites.first().informatif, QString());
    // The status seen while the box was open equals the final one, so the window has to set its
    // closing text before it shows the report.
    QCOMPARE(banc.etatsSousBoite.first(), fin);
  }

  // Au-delà de vingt valeurs, le détail les compte sans les montrer ; chacune avec sa ligne et
  // son champ.
  void nombreuxNonConverties() {
    BancFenetre banc;
    QVERIFY(banc.exposee);
    QByteArray script = "CREATE TABLE T (id INTEGER, d DATE, e DATE);\n";
    for (int k = 2; k <= 26; ++k)
      script +=
          "INSERT INTO T VALUES (" + QByteArray::number(k) + ", '2004-01-01', 'x" + QByteArray::number(k) + "');\n";
    banc.opd->Accepter(banc.Ecrire(QStringLiteral("t.sql"), script));
    banc.svd->Accepter(banc.Chemin(QStringLiteral("sortie.sql")));
    QVERIFY(banc.Jouer({"clic:btSelectCrea", "champ:0", "ctrl:1", "clic:btFicSortie", "nombre:1", "clic:btMajDate"}));
    QCOMPARE(banc.boites.size(), 1);
    QCOMPARE(banc.boites.first().texte, datesInvalides);
    QStringList attendu;
    attendu << QString::fromUtf8("T.d : 25 dates décalées, 0 valeur non convertie")
            << QString::fromUtf8("T.e : 0 date décalée, 25 valeurs non converties");
    for (int k = 2; k <= 21; ++k) attendu << QStringLiteral("ligne %1\tT.e\t'x%1'").arg(k);
    attendu << QString::fromUtf8("\u2026 et 5 autres valeurs non converties");
    QCOMPARE(banc.boites.first().details.split(QLatin1Char('\n')), attendu);
  }

  // Chaque échec montre son message dans la boîte d'erreur, avec le script qui ne se lit pas, et
  // laisse la fenêtre où il l'a trouvée.
  void echecs_data() {
    // An empty fichier means that the box must carry no extra text; otherwise it is expected to
    // show the full path of that file. The remaining columns describe the window as it was before
    // the action that failed.
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QString>("etat");
    QTest::addColumn<bool>("pnChamps");
    QTest::addColumn<bool>("btMajDate");
    QTest::addColumn<int>("nbIntervalles");

    QTest::newRow("script de création introuvable")
        << QStringList{"opd:absent.sql", "clic:btSelectCrea"} << QStringLiteral("Fichier introuvable.") << "absent.sql"
        << QString() << false << false << 0;
    QTest::newRow("script d'insertions introuvable")
        << QStringList{"opd:creationSeule.sql", "opd:absent.sql", "clic:btSelectCrea"}
        << QStringLiteral("Fichier introuvable.") << "absent.sql" << QString() << false << false << 0;
    // The ready-made sequence is reused with another output name. The name itself is accepted,
    // since the status is expected to show the path and btMajDate stays visible; the error box
    // comes on top without undoing that step.
    QTest::newRow("sortie dans un dossier absent")
        << BancFenetre::Prete({"clic:btMajDate"}).replaceInStrings("svd:sortie.txt", "svd:absent/sortie.txt")
        << QStringLiteral("Nom de fichier incorrect.") << QString() << QStringLiteral("<absent>") << true << true << 2;
  }

  void echecs() {
    QFETCH(QStringList, actions);
    QFETCH(QString, etat);
    BancFenetre banc;
    QVERIFY(banc.exposee);
    banc.EcrireScripts();
    QVERIFY(banc.Jouer(actions));

    // The exact count matters: a failure reported twice, once by the reading and once by its
    // caller, would be caught here.
    QCOMPARE(banc.boites.size(), 1);
    QCOMPARE(banc.boites.first().genre, BoiteMessage::Genre::erreur);
    QCOMPARE(banc.boites.first().titre, QStringLiteral("Morvelle"));
    QTEST(banc.boites.first().texte, "message");
    QFETCH(QString, fichier);
    QCOMPARE(banc.boites.first().informatif,
             fichier.isEmpty() ? QString() : QDir::toNativeSeparators(banc.Chemin(fichier)));
    if (etat == QLatin1String("<absent>")) etat = QDir::toNativeSeparators(banc.Chemin("absent/sortie.txt"));
    QCOMPARE(banc.Etat(), etat);
    QTEST(banc.Visible("pnChamps"), "pnChamps");
    QTEST(banc.Visible("btMajDate"), "btMajDate");
    QTEST(static_cast<int>(banc.Entrees("lesDt").size()), "nbIntervalles");
    QVERIFY(!banc.Trouver<QProgressBar>("barreLecture")->isVisible());
    QVERIFY(banc.DialoguesJoues());

    // La fenêtre reste utilisable : un bon script se lit ensuite.
    banc.opd->Accepter(banc.Chemin(QStringLiteral("commandes.sql")));
    QVERIFY(banc.Cliquer("btSelectCrea"));
    QCOMPARE(banc.Etat(), finAnalyseDates);
  }

  // Pendant le dialogue de sortie, la mise à jour n'est pas offerte : elle revient avec un nom.
  void dialogueDeSortie() {
    BancFenetre banc;
    QVERIFY(banc.exposee);
    banc.EcrireScripts();
    QVERIFY(banc.Jouer(BancFenetre::Prete()));
    QString etatSousDialogue;
    // Starts at true, the value that fails, so the test cannot succeed if the hook was not called
    // during the dialog.
    bool majOfferte = true;
    banc.svd->pendantDialogue = [&] {
      etatSousDialogue = banc.Etat();
      majOfferte = banc.Visible("btMajDate") || banc.Visible("gbDecale");
    };
    banc.svd->Accepter(banc.Chemin(QStringLiteral("autre.sql")));
    QVERIFY(banc.Cliquer("btFicSortie"));
    QCOMPARE(etatSousDialogue, saisieSortie);
    QVERIFY(!majOfferte);
    QCOMPARE(banc.Etat(), QDir::toNativeSeparators(banc.Chemin(QStringLiteral("autre.sql"))));
    QVERIFY(banc.Visible("btMajDate") && banc.Visible("gbDecale"));
  }

  // Tant qu'aucun nom n'a été accepté, le dialogue de sortie s'ouvre à côté du script que la mise
  // à jour recopie ; ensuite, sur le nom gardé.
  void dossierDeLaSortie() {
    BancFenetre banc;
    QVERIFY(banc.exposee);
    banc.EcrireScripts();
    // The insertions script goes into a subfolder so that the two scripts lie in different places:
    // the expected folder then tells which of them the dialog follows.
    QVERIFY(QDir(banc.dossier.path()).mkdir(QStringLiteral("insertions")));
    banc.Ecrire(QStringLiteral("insertions/inserts.sql"), morvelle::test::scriptInserts);
    QVERIFY(banc.Jouer({"opd:creationSeule.sql", "opd:insertions/inserts.sql", "clic:btSelectCrea", "champ:0"}));
    QString dossierSousDialogue;
    banc.svd->pendantDialogue = [&] { dossierSousDialogue = banc.svd->dossier; };
    QVERIFY(banc.Jouer({"svd:-", "clic:btFicSortie"}));
    QCOMPARE(dossierSousDialogue, banc.Chemin(QStringLiteral("insertions")));
    QVERIFY(banc.Jouer({"svd:sortie.sql", "clic:btFicSortie"}));
    // Emptied so that a later assignment would be seen. The value still empty after the next
    // dialog shows that, once a name has been accepted, the window offers this name and no longer
    // sets a folder.
    banc.svd->dossier.clear();
    QVERIFY(banc.Jouer({"champ:0", "svd:-", "clic:btFicSortie"}));
    QCOMPARE(banc.svd->dossier, QString());
    QCOMPARE(banc.svd->nomFichier(), banc.Chemin(QStringLiteral("sortie.sql")));
  }

  // Une mise à jour qui échoue en route laisse la ligne d'état sur le dernier texte atteint, la
  // ligne où elle en était, et la sortie telle qu'elle était.
  void echecEnCoursDeMiseAJour() {
    BancFenetre banc;
    QVERIFY(banc.exposee);
    QByteArray script = "CREATE TABLE T (id INTEGER, d DATE);\n";
    // About 44 bytes a line make a script of some 1.7 MB, far above the 256 KiB limit set below,
    // so the write fails in the middle and not at the opening or the end. The files are written
    // before the limit is set.
    for (int i = 0; i < 40000; ++i) script += "INSERT INTO T VALUES (" + QByteArray::number(i) + ", '2004-05-17');\n";
    banc.Ecrire(QStringLiteral("long.sql"), script);
    banc.Ecrire(QStringLiteral("sortie.sql"), "ancienne sortie\n");
    QVERIFY(banc.Jouer({"opd:long.sql", "clic:btSelectCrea", "champ:0", "svd:sortie.sql", "clic:btFicSortie"}));
    const QStringList avant = banc.Photo();
    {
      // The inner block ends the limit as soon as the click returns, so that the checks that
      // follow run without it.
      morvelle::test::LimiteTailleFichier limite(256 << 10);
      QVERIFY(banc.Cliquer("btMajDate"));
    }
    QCOMPARE(banc.boites.size(), 1);
    QCOMPARE(banc.boites.first().genre, BoiteMessage::Genre::erreur);
    QVERIFY2(banc.Etat().startsWith(QStringLiteral("Traitement ligne ")), qPrintable(banc.Etat()));
    QVERIFY2(banc.etatsSousBoite.first().startsWith(QStringLiteral("Traitement ligne ")),
             qPrintable(banc.etatsSousBoite.first()));
    // Rien d'autre n'a bougé.
    const auto sansEtat = [](const QStringList& photo) {
      // The negative lookahead keeps the entries that do not begin with "état ". The status line
      // has to be set aside because it is the one thing expected to change, from the output name
      // to the line reached.
      return photo.filter(QRegularExpression(QString::fromUtf8("^(?!état )")));
    };
    QCOMPARE(sansEtat(banc.Photo()), sansEtat(avant));
    // The old content is intact although part of the new one had been produced, so the update must
    // not touch the destination before it has succeeded.
    QCOMPARE(BancFenetre::Lire(banc.Chemin(QStringLiteral("sortie.sql"))), QByteArray("ancienne sortie\n"));
  }

  // Une seconde mise à jour remplace tout le contenu de la sortie, avec le choix et les réglages
  // du moment.
  void secondeMiseAJour() {
    BancFenetre banc;
    QVERIFY(banc.exposee);
    banc.opd->Accepter(banc.Ecrire(QStringLiteral("commandes.sql"), morvelle::test::scriptCommandes));
    // The output already exists and is much longer than the result. If it were overwritten without
    // being cut, a tail of x would remain and the exact comparison at the end would fail.
    const QString sortie = banc.Ecrire(QStringLiteral("sortie.sql"), QByteArray(4096, 'x'));
    QVERIFY(banc.Cliquer("btSelectCrea"));
    QVERIFY(banc.CliquerChamp(0));
    banc.svd->Accepter(sortie);
    QVERIFY(banc.Cliquer("btFicSortie"));
    banc.TaperNombre(QStringLiteral("1"));
    QVERIFY(banc.Cliquer("btMajDate"));
    QVERIFY(BancFenetre::Lire(sortie).contains("(1, '2004-02-01', 12.5, '2004-02-15')"));

    banc.TaperNombre(QStringLiteral("2"));
    // Two days are counted from the script's 2004-01-31, which gives 2004-02-02. Had the previous
    // output been the starting point, the result would be 2004-02-03.
    QVERIFY(banc.Cliquer("btMajDate"));
    QVERIFY(BancFenetre::Lire(sortie).contains("(1, '2004-02-02', 12.5, '2004-02-15')"));

    // Autre choix : la sortie se renomme (l'abandon reprend le nom gardé), seul le second champ
    // change.
    QVERIFY(banc.CliquerChamp(1));
    QVERIFY(!banc.Visible("btMajDate"));
    banc.svd->Abandonner();
    QVERIFY(banc.Cliquer("btFicSortie"));
    QCOMPARE(banc.Etat(), QDir::toNativeSeparators(sortie));
    QVERIFY(banc.Cliquer("btMajDate"));
    // dateCde is back to 2004-01-31 although two updates had moved it: each one starts again from
    // the script and applies the current choice alone. Here livraison moves by two days, 15 to 17
    // February and 1 to 3 March.
    QCOMPARE(BancFenetre::Lire(sortie),
             QByteArray("CREATE TABLE Commande (id INTEGER, dateCde DATE, montant NUMERIC(10,2), livraison "
                        "DATETIME);\r\n"
                        "INSERT INTO Commande VALUES (1, '2004-01-31', 12.5, '2004-02-17');\r\n"
                        "insert into Commande (livraison, id) values ('2004-03-03',\r\n"
                        "2);\r\n"));
    QCOMPARE(banc.svd->titres, (QStringList{saisieSortie, saisieSortie}));
    QVERIFY(banc.DialoguesJoues());
  }

  // Chaque réglage est lu sur son contrôle au moment de la mise à jour.
  void reglages_data() {
    // The clicks are listed as departures from the starting settings: forwards, in days, dates
    // written year first. A row without clicks therefore adds days to a date such as '2004-05-17'.
    QTest::addColumn<QStringList>("clics");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QByteArray>("valeur");
    QTest::addColumn<QByteArray>("attendu");
    QTest::newRow("+1 mois, 31 janvier") << QStringList{"rdMois"} << "1" << QByteArray("'2004-01-31'")
                                         << QByteArray("'2004-02-29'");
    QTest::newRow("-1 jour") << QStringList{"rdMoins"} << "1" << QByteArray("'2004-03-01'")
                             << QByteArray("'2004-02-29'");
    // 29 February has no counterpart in 2005, so the date falls back to the 28th, as it does with
    // months.
    QTest::newRow("+1 an, 29 février") << QStringList{"rdAn"} << "1" << QByteArray("'2004-02-29'")
                                       << QByteArray("'2005-02-28'");
    // 17 May 2004 is a Monday and 17 May 2005 a Tuesday, so the date advances to the next Monday,
    // the 23rd.
    QTest::newRow("+1 an, jour de la semaine gardé")
        << QStringList{"rdAn", "chkConserve"} << "1" << QByteArray("'2004-05-17'") << QByteArray("'2005-05-23'");
    // The weekday is sought forwards even when the shift goes back: 17 May 2003 is a Saturday, and
    // the expected Monday is the 19th, not the 12th.
    QTest::newRow("-1 an, jour de la semaine gardé") << QStringList{"rdMoins", "rdAn", "chkConserve"} << "1"
                                                     << QByteArray("'2004-05-17'") << QByteArray("'2003-05-19'");
    // Thirteen months carry over the year. The month written with one digit stays that way:
    // '2004-1-31' gives '2005-2-28' and not '2005-02-28'.
    QTest::newRow("+13 mois") << QStringList{"rdMois"} << "13" << QByteArray("'2004-1-31'")
                              << QByteArray("'2005-2-28'");
    QTest::newRow("jour mois an, +1 mois")
        << QStringList{"rdJma", "rdMois"} << "1" << QByteArray("'31/01/2004'") << QByteArray("'29/02/2004'");
    QTest::newRow("millésime implicite") << QStringList{"chkMillesime"} << "1" << QByteArray("'04-05-07'")
                                         << QByteArray("'2004-05-08'");
    QTest::newRow("décalage nul : texte gardé")
        << QStringList{} << "0" << QByteArray("'04-05-07'") << QByteArray("'04-05-07'");
    // L'année lue sur deux chiffres s'écrit comme le réglage l'a comprise.
    QTest::newRow("décalage nul, millésime implicite : l'an sur quatre chiffres")
        << QStringList{"chkMillesime"} << "0" << QByteArray("'04-05-07'") << QByteArray("'2004-05-07'");
    QTest::newRow("heure gardée") << QStringList{} << "1" << QByteArray("'2004-05-17 10:30:00'")
                                  << QByteArray("'2004-05-18 10:30:00'");
    // With the day first, the two-digit year is the last part: '17/05/04' is read as 17 May 2004
    // and written back in the same order, with the same separators, but with four digits.
    QTest::newRow("jour mois an, millésime implicite")
        << QStringList{"rdJma", "chkMillesime"} << "1" << QByteArray("'17/05/04'") << QByteArray("'18/05/2004'");
  }

  void reglages() {
    QFETCH(QStringList, clics);
    QFETCH(QString, nombre);
    QFETCH(QByteArray, valeur);
    BancFenetre banc;
    QVERIFY(banc.exposee);
    const QByteArray script = "CREATE TABLE T (id INTEGER, d DATE);\nINSERT INTO T VALUES (1, " + valeur + ");\n";
    banc.opd->Accepter(banc.Ecrire(QStringLiteral("t.sql"), script));
    QVERIFY(banc.Cliquer("btSelectCrea"));
    QVERIFY(banc.CliquerChamp(0));
    const QString sortie = banc.Chemin(QStringLiteral("sortie.sql"));
    banc.svd->Accepter(sortie);
    QVERIFY(banc.Cliquer("btFicSortie"));
    // The settings are changed after the script has been read and the output named, which proves
    // that they are taken at the update. They do not withdraw btMajDate, unlike a change of
    // fields.
    for (const QString& clic : clics) QVERIFY2(banc.Cliquer(clic.toLatin1().constData()), qPrintable(clic));
    banc.TaperNombre(nombre);
    QVERIFY(banc.Cliquer("btMajDate"));
    QFETCH(QByteArray, attendu);
    QCOMPARE(BancFenetre::Lire(sortie),
             "CREATE TABLE T (id INTEGER, d DATE);\r\nINSERT INTO T VALUES (1, " + attendu + ");\r\n");
  }

  // « Inclure les colonnes TIMESTAMP » : tant qu'elle n'est pas cochée, la ligne d'état compte les
  // colonnes TIMESTAMP laissées de côté ; la cocher ou la décocher relit le script aussitôt, sans
  // redemander le script d'insertions, et garde le choix des champs qui restent.
  void colonnesHorodatage_data() {
    // Both layouts are needed because checking the box reads the script again: with two files, the
    // second name has to be remembered and not asked for.
    QTest::addColumn<bool>("deuxScripts");
    QTest::newRow("insertions dans le script de création") << false;
    QTest::newRow("script d'insertions à part") << true;
  }

  void colonnesHorodatage() {
    QFETCH(bool, deuxScripts);
    const morvelle::test::LocaleFrancaise francais;
    BancFenetre banc;
    QVERIFY(banc.exposee);
    const QByteArray creation = "CREATE TABLE T (d DATE, h TIMESTAMP, n INTEGER, k TIMESTAMP);\n";
    const QByteArray inserts = "INSERT INTO T VALUES ('2004-01-31', '2004-02-01 10:00:00', 1, NULL);\n";
    banc.opd->Accepter(banc.Ecrire(QStringLiteral("t.sql"), deuxScripts ? creation : creation + inserts));
    // An answer is queued for the second dialog just when there will be one; one too many would be
    // left over for a later opening.
    if (deuxScripts) banc.opd->Accepter(banc.Ecrire(QStringLiteral("i.sql"), inserts));
    const QString sortie = banc.Chemin(QStringLiteral("sortie.sql"));
    banc.svd->Accepter(sortie);
    QVERIFY(banc.Cliquer("btSelectCrea"));
    QCOMPARE(banc.Entrees("lesCh"), QStringList{"T.d"});
    // Columns h and k are left out of the list, hence the 2. The count is about columns of the
    // definition, so k counts even though its one value is NULL.
    QCOMPARE(banc.Etat(), QString::fromUtf8("Fin d'analyse des dates (2 colonnes TIMESTAMP non comptées)"));
    QVERIFY(banc.Jouer({"champ:0", "clic:btFicSortie", "nombre:1"}));

    // Relu aussitôt : T.d reste choisi, la sortie nommée vaut encore.
    QVERIFY(banc.Cliquer("chkHorodatage"));
    QCOMPARE(banc.Entrees("lesCh"), (QStringList{"T.d", "T.h", "T.k"}));
    // Adding fields to the list does not alter the choice: T.d is still the sole field selected,
    // so the accepted output remains valid and the update stays on offer.
    QCOMPARE(banc.Trouver<QListWidget>("lesCh")->selectedItems().size(), 1);
    QVERIFY(banc.Trouver<QListWidget>("lesCh")->item(0)->isSelected());
    // The first row is skipped because T.d is chosen and its text also carries the preview of the
    // shift. T.k holds just NULL, which gives the dashes.
    QCOMPARE(banc.Entrees("lesDt").mid(1), (QStringList{"01/02/2004  -  01/02/2004", intervalleVide}));
    QCOMPARE(banc.Etat(), finAnalyseDates);
    QVERIFY(banc.Visible("btMajDate"));
    QVERIFY(banc.DialoguesJoues());

    // Choosing T.h as well changes the selection and withdraws the update, so the output dialog
    // opens again and needs another answer.
    banc.svd->Accepter(sortie);
    QVERIFY(banc.Jouer({"ctrl:1", "clic:btFicSortie", "clic:btMajDate"}));
    QVERIFY(BancFenetre::Lire(sortie).contains("('2004-02-01', '2004-02-02 10:00:00', 1, NULL)"));

    // Décochée : T.h disparaît, le choix a changé, la sortie est à renommer.
    QVERIFY(banc.Cliquer("chkHorodatage"));
    // The opposite of checking the box: T.h was chosen and leaves the list, so the choice goes
    // from two fields to one. That counts as a change, and the output has to be named again.
    QCOMPARE(banc.Entrees("lesCh"), QStringList{"T.d"});
    QVERIFY(banc.Trouver<QListWidget>("lesCh")->item(0)->isSelected());
    QVERIFY(banc.Visible("btFicSortie"));
    QVERIFY(!banc.Visible("btMajDate"));
    QCOMPARE(banc.Etat(), QString::fromUtf8("Fin d'analyse des dates (2 colonnes TIMESTAMP non comptées)"));
    QVERIFY(banc.DialoguesJoues());
    QVERIFY(banc.boites.isEmpty());
  }

  // Un script sans colonne DATE mais avec des TIMESTAMP le dit ; la case cochée les fait voir.
  void seulementDesHorodatages() {
    BancFenetre banc;
    QVERIFY(banc.exposee);
    banc.opd->Accepter(banc.Ecrire(QStringLiteral("t.sql"),
                                   "CREATE TABLE T (h TIMESTAMP);\n"
                                   "INSERT INTO T VALUES ('2004-02-01 10:00:00');\n"));
    QVERIFY(banc.Cliquer("btSelectCrea"));
    // With a single column the text takes the singular, and it is added to the usual "no date
    // field" message instead of replacing it.
    QCOMPARE(banc.Etat(), aucunChampDate + QString::fromUtf8(" (1 colonne TIMESTAMP non comptée)"));
    QVERIFY(banc.Cliquer("chkHorodatage"));
    QCOMPARE(banc.Entrees("lesCh"), QStringList{"T.h"});
    QCOMPARE(banc.Etat(), finAnalyseDates);
  }

  // Relue en vain, la case revient où elle était, avec le reste de la fenêtre.
  void horodatagesScriptDisparu() {
    BancFenetre banc;
    QVERIFY(banc.exposee);
    banc.EcrireScripts();
    QVERIFY(banc.Jouer(BancFenetre::Prete()));
    const QStringList avant = banc.Photo();
    QFile::remove(banc.Chemin(QStringLiteral("commandes.sql")));
    QVERIFY(banc.Cliquer("chkHorodatage"));
    QCOMPARE(banc.boites.size(), 1);
    QCOMPARE(banc.boites.first().texte, QStringLiteral("Fichier introuvable."));
    // The whole picture is compared, status line included, whereas a failed update leaves its
    // progress text behind. A failed second reading must leave no trace other than the box.
    QCOMPARE(banc.Photo(), avant);
  }

  // Réécrit sur lui-même, le script a les dates écrites : les intervalles montrés sont les leurs,
  // ceux qu'une relecture donnerait. Écrit ailleurs, il garde les siens.
  void miseAJourSurPlace() {
    const morvelle::test::LocaleFrancaise francais;
    BancFenetre banc;
    QVERIFY(banc.exposee);
    banc.EcrireScripts();
    // Les intervalles relevés, sans l'aperçu des champs choisis.
    const auto releves = [&banc] {
      QStringList textes = banc.Entrees("lesDt");
      // Keeps what comes before the arrow; a text without an arrow, that of a field not chosen, is
      // returned whole.
      for (QString& texte : textes) texte = texte.section(QString::fromUtf8(" →"), 0, 0);
      return textes;
    };
    const QStringList lus{"31/01/2004  -  31/01/2004", "15/02/2004  -  01/03/2004"};
    // The output is another file here, so the script keeps its own dates and the intervals shown
    // do not move.
    QVERIFY(banc.Jouer(BancFenetre::Prete({"clic:rdMois", "nombre:1", "clic:btMajDate"})));
    QCOMPARE(releves(), lus);

    // The output is now the script itself. Only the first field is chosen: 31/01 becomes 29/02,
    // and livraison keeps 15/02 to 01/03.
    QVERIFY(banc.Jouer({"svd:commandes.sql", "clic:btFicSortie", "clic:btMajDate"}));
    const QStringList unMois{"29/02/2004  -  29/02/2004", "15/02/2004  -  01/03/2004"};
    QCOMPARE(releves(), unMois);
    // The abandon keeps commandes.sql as output, so the script is rewritten a second time. The
    // first field must show 29/02, the date now in the file, and not the 31/01 read at the start.
    QVERIFY(banc.Jouer({"champ:1", "svd:-", "clic:btFicSortie", "clic:btMajDate"}));
    const QStringList ensuite{"29/02/2004  -  29/02/2004", "15/03/2004  -  01/04/2004"};
    // Le champ laissé de côté à la seconde réécriture garde l'intervalle des dates écrites par la
    // première.
    QCOMPARE(releves(), ensuite);
    QVERIFY(BancFenetre::Lire(banc.Chemin(QStringLiteral("commandes.sql")))
                .contains("(1, '2004-02-29', 12.5, '2004-03-15')"));

    // The reference check: reading the file afresh must give the very intervals the window had
    // worked out without reading it.
    QVERIFY(banc.Jouer({"opd:commandes.sql", "clic:btSelectCrea"}));
    QCOMPARE(banc.Entrees("lesDt"), ensuite);
    QVERIFY(banc.boites.isEmpty());
  }

  // Un script .gz ou .zst se lit décompressé ; une sortie nommée ainsi s'écrit compressée, sous
  // le nom donné.
  void scriptsCompresses_data() {
    // Input and output formats are set apart to show that each depends on its own name: a
    // compressed script can give plain text, and the other way round.
    QTest::addColumn<QString>("entree");
    QTest::addColumn<QString>("sortie");
    QTest::newRow("gzip lu, gzip écrit") << "commandes.sql.gz"
                                         << "sortie.sql.gz";
    QTest::newRow("zstd lu, texte écrit") << "commandes.sql.zst"
                                          << "sortie.sql";
    QTest::newRow("texte lu, zstd écrit") << "commandes.sql"
                                          << "sortie.sql.zst";
  }

  void scriptsCompresses() {
    QFETCH(QString, entree);
    QFETCH(QString, sortie);
    const morvelle::test::LocaleFrancaise francais;
    BancFenetre banc;
    QVERIFY(banc.exposee);
    QVERIFY(!banc.Ecrire(entree, Compresser(entree, morvelle::test::scriptCommandes)).isEmpty());
    QVERIFY(banc.Jouer({"opd:" + entree, "clic:btSelectCrea"}));
    QCOMPARE(banc.Entrees("lesDt"), (QStringList{"31/01/2004  -  31/01/2004", "15/02/2004  -  01/03/2004"}));
    QCOMPARE(banc.fenetre->windowTitle(), entree + QString::fromUtf8(" \u2014 Morvelle"));
    QVERIFY(banc.Jouer({"champ:0", "svd:" + sortie, "clic:btFicSortie", "nombre:1", "clic:btMajDate"}));
    QCOMPARE(banc.Etat(), QString::fromUtf8("Fin du traitement : 1 date décalée dans 1 champ"));
    // The exact list shows that no working file is left beside the two scripts. QDir sorts by name
    // by default, which is why the input, in "commandes", is expected before the output, in
    // "sortie".
    QCOMPARE(QDir(banc.dossier.path()).entryList(QDir::Files), (QStringList{entree, sortie}));
    const QByteArray ecrit = BancFenetre::Lire(banc.Chemin(sortie));
    QCOMPARE(Decompresser(sortie, ecrit),
             QByteArray("CREATE TABLE Commande (id INTEGER, dateCde DATE, montant NUMERIC(10,2), livraison "
                        "DATETIME);\r\n"
                        "INSERT INTO Commande VALUES (1, '2004-02-01', 12.5, '2004-02-15');\r\n"
                        "insert into Commande (livraison, id) values ('2004-03-01',\r\n"
                        "2);\r\n"));
    // Left out for plain .sql names, where Decompresser returns its input unchanged and the two
    // would be equal.
    if (!sortie.endsWith(QLatin1String(".sql"))) QVERIFY(ecrit != Decompresser(sortie, ecrit));
  }

  // Le format choisi au moment de l'analyse décide des intervalles ; le changer ensuite ne les
  // touche pas.
  void formatAuMomentDeLAnalyse() {
    const morvelle::test::LocaleFrancaise francais;
    BancFenetre banc;
    QVERIFY(banc.exposee);
    banc.opd->Accepter(
        banc.Ecrire(QStringLiteral("t.sql"), "CREATE TABLE T (d DATE);\nINSERT INTO T VALUES ('05/06/07');\n"));
    // '05/06/07' can be read in either order: day first it is 5 June 2007, year first it would be
    // 7 June 2005. The expected interval therefore tells which setting was used, and the later
    // click on rdAmj must not change it.
    QVERIFY(banc.Cliquer("rdJma"));
    QVERIFY(banc.Cliquer("chkMillesime"));
    QVERIFY(banc.Cliquer("btSelectCrea"));
    QCOMPARE(banc.Entrees("lesDt"), QStringList{"05/06/2007  -  05/06/2007"});
    QVERIFY(banc.Cliquer("rdAmj"));
    QCOMPARE(banc.Entrees("lesDt"), QStringList{"05/06/2007  -  05/06/2007"});
  }

  // Une zone du nombre vidée compte pour 0 et reprend « 0 » à la mise à jour.
  void nombreVide() {
    BancFenetre banc;
    QVERIFY(banc.exposee);
    banc.opd->Accepter(banc.Ecrire(QStringLiteral("commandes.sql"), morvelle::test::scriptCommandes));
    QVERIFY(banc.Cliquer("btSelectCrea"));
    QVERIFY(banc.CliquerChamp(0));
    const QString sortie = banc.Chemin(QStringLiteral("sortie.sql"));
    banc.svd->Accepter(sortie);
    QVERIFY(banc.Cliquer("btFicSortie"));
    banc.TaperNombre(QString());
    // Checked before the update so that the "0" found afterwards is known to have been put there
    // by the click, not by the emptying of the field.
    QCOMPARE(banc.Trouver<QLineEdit>("edNombre")->text(), QString());
    QVERIFY(banc.Cliquer("btMajDate"));
    QCOMPARE(banc.Trouver<QLineEdit>("edNombre")->text(), QStringLiteral("0"));
    QCOMPARE(BancFenetre::Lire(sortie), morvelle::test::EnCrLf(morvelle::test::scriptCommandes));
    QVERIFY(banc.boites.isEmpty());
  }

  // lesChClick suit les changements de l'utilisateur, à la souris comme au clavier, mais pas les
  // listes vidées ou remplies par la fenêtre.
  void choixDesChamps() {
    BancFenetre banc;
    QVERIFY(banc.exposee);
    banc.opd->Accepter(banc.Ecrire(QStringLiteral("commandes.sql"), morvelle::test::scriptCommandes));
    // Listens from before the first reading and records each text the status line takes, including
    // those replaced before the click returns, which Etat() could not show.
    QSignalSpy etats(banc.Trouver<QStatusBar>("stbEtat"), &QStatusBar::messageChanged);
    QVERIFY(banc.Cliquer("btSelectCrea"));
    QCOMPARE(banc.Etat(), finAnalyseDates);

    auto* lesCh = banc.Trouver<QListWidget>("lesCh");
    lesCh->setFocus();
    // The list has the focus but nothing is selected; the arrow key selects a row with no mouse
    // event, and this must count as a choice by the user.
    QTest::keyClick(lesCh, Qt::Key_Down);
    QCOMPARE(banc.Etat(), choixChamps);
    QVERIFY(banc.Visible("btFicSortie"));

    // Relire un script vide les listes choisies sans passer par lesChClick.
    QVERIFY(banc.CliquerChamp(0));
    QVERIFY(banc.CliquerChamp(1, Qt::ShiftModifier));
    QCOMPARE(lesCh->selectedItems().size(), 2);
    // Two fields are selected at this point, so emptying the list changes the selection. The spy
    // is cleared first so that it holds just the messages of the new reading, among which the text
    // asking to choose fields must not appear.
    etats.clear();
    banc.opd->Accepter(banc.Chemin(QStringLiteral("commandes.sql")));
    QVERIFY(banc.Cliquer("btSelectCrea"));
    for (const QList<QVariant>& signal : etats) QVERIFY(signal.first().toString() != choixChamps);
    QCOMPARE(banc.Etat(), finAnalyseDates);
    QVERIFY(!banc.Visible("btFicSortie"));
    QVERIFY(lesCh->selectedItems().isEmpty());
  }

  // Déposer un script sur la fenêtre fait ce que fait « Sélectionner un script » avec ce nom.
  void depotScript() {
    BancFenetre banc;
    QVERIFY(banc.exposee);
    const QString script = banc.Ecrire(QStringLiteral("commandes.sql"), morvelle::test::scriptCommandes);
    QVERIFY(banc.Deposer(script));
    // Waits with events running until the status matches, so the test does not depend on the
    // reading being finished when the drop returns.
    QTRY_COMPARE(banc.Etat(), finAnalyseDates);
    QCOMPARE(banc.Entrees("lesCh"), (QStringList{"Commande.dateCde", "Commande.livraison"}));
    QVERIFY(banc.opd->titres.isEmpty());

    // Le nom déposé est celui que le dialogue garde.
    QCOMPARE(banc.opd->nomFichier(), script);

    // Un texte qui n'est pas un fichier n'est pas pris.
    QMimeData texte;
    texte.setText(QStringLiteral("CREATE TABLE"));
    const QPoint point = banc.fenetre->rect().center();
    QDragEnterEvent autreEntree(point, Qt::CopyAction, &texte, Qt::LeftButton, Qt::NoModifier);
    // Marked as refused before it is sent, so that an accepted event at the end could come from
    // the window alone.
    autreEntree.ignore();
    QApplication::sendEvent(banc.fenetre.get(), &autreEntree);
    QVERIFY(!autreEntree.isAccepted());
  }

  // Le titre nomme le script lu (son nom seul) une fois ses dates relevées, « Morvelle » sinon ;
  // les boîtes gardent « Morvelle ».
  void titreDeLaFenetre_data() {
    // A successful reading changes the title, a failed one leaves it, and a script without dates
    // resets it. With two files, the one holding the definitions gives its name.
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("titre");
    const QString morvelle = QStringLiteral("Morvelle");
    const QString commandes = QString::fromUtf8("commandes.sql \u2014 Morvelle");
    QTest::newRow("départ") << QStringList{} << morvelle;
    QTest::newRow("script lu") << QStringList{"opd:commandes.sql", "clic:btSelectCrea"} << commandes;
    QTest::newRow("mise à jour faite") << BancFenetre::Prete({"clic:btMajDate"}) << commandes;
    QTest::newRow("script sans date après un script lu")
        << QStringList{"opd:commandes.sql", "clic:btSelectCrea", "opd:sansDate.sql", "clic:btSelectCrea"} << morvelle;
    QTest::newRow("script introuvable après un script lu")
        << QStringList{"opd:commandes.sql", "clic:btSelectCrea", "opd:absent.sql", "clic:btSelectCrea"} << commandes;
    QTest::newRow("deux scripts : celui des définitions")
        << QStringList{"opd:creationSeule.sql", "opd:inserts.sql", "clic:btSelectCrea"}
        << QString::fromUtf8("creationSeule.sql \u2014 Morvelle");
  }

  void titreDeLaFenetre() {
    QFETCH(QStringList, actions);
    BancFenetre banc;
    QVERIFY(banc.exposee);
    banc.EcrireScripts();
    QVERIFY(banc.Jouer(actions));
    QTEST(banc.fenetre->windowTitle(), "titre");
    // The script's name must not leak into the boxes. Rows that show none go through the loop
    // without a check.
    for (const BoiteMessage::Affichage& boite : banc.boites) QCOMPARE(boite.titre, QStringLiteral("Morvelle"));
  }

  // Le script donné au lancement (« morvelle exemples/commandes.sql ») : lu comme par
  // « Sélectionner un script », son nom gardé en entier pour le dialogue, sans dialogue montré.
  void scriptDuLancement() {
    BancFenetre banc;
    QVERIFY(banc.exposee);
    QVERIFY(QDir(banc.dossier.path()).mkdir(QStringLiteral("exemples")));
    const QString script = banc.Ecrire(QStringLiteral("exemples/commandes.sql"), morvelle::test::scriptCommandes);
    const QString courant = QDir::currentPath();
    // The relative name has a meaning just from this folder. The current folder belongs to the
    // whole process, so it is put back straight after the call and before any other check, since a
    // failed QVERIFY leaves the test at once.
    QVERIFY(QDir::setCurrent(banc.dossier.path()));
    banc.fenetre->OuvrirScript(QStringLiteral("exemples/commandes.sql"));
    QVERIFY(QDir::setCurrent(courant));
    QCOMPARE(banc.Etat(), finAnalyseDates);
    QCOMPARE(banc.Entrees("lesCh"), (QStringList{"Commande.dateCde", "Commande.livraison"}));
    // The dialog holds the full path although a relative one was given, so the name must be
    // resolved on opening: after the return to the previous folder it would lead nowhere.
    QCOMPARE(banc.opd->nomFichier(), script);
    QCOMPARE(banc.fenetre->windowTitle(), QString::fromUtf8("commandes.sql \u2014 Morvelle"));
    QVERIFY(banc.opd->titres.isEmpty());
    QVERIFY(banc.boites.isEmpty());

    // Introuvable : la boîte d'erreur, comme pour un nom choisi dans le dialogue.
    banc.fenetre->OuvrirScript(banc.Chemin(QStringLiteral("absent.sql")));
    QCOMPARE(banc.boites.size(), 1);
    QCOMPARE(banc.boites.first().texte, QStringLiteral("Fichier introuvable."));
  }

  // Sur un long script, la barre de lecture ne reste pas après le parcours et la ligne d'état
  // finit sur le texte de l'étape.
  void longScript() {
    BancFenetre banc;
    QVERIFY(banc.exposee);
    QByteArray script = "CREATE TABLE T (id INTEGER, d DATE);\n";
    // 50000 insertions after the CREATE make 50001 lines, the number expected in the last progress
    // text.
    for (int i = 0; i < 50000; ++i) script += "INSERT INTO T VALUES (" + QByteArray::number(i) + ", '2004-05-17');\n";
    banc.opd->Accepter(banc.Ecrire(QStringLiteral("long.sql"), script));
    QStringList etats;
    // Records the texts as they pass, because the click returns once the reading is over and the
    // intermediate ones would be lost.
    connect(banc.Trouver<QStatusBar>("stbEtat"), &QStatusBar::messageChanged, this,
            [&etats](const QString& texte) { etats << texte; });
    QVERIFY(banc.Cliquer("btSelectCrea"));
    QCOMPARE(banc.Etat(), finAnalyseDates);
    QCOMPARE(banc.Entrees("lesDt").size(), 1);
    QVERIFY(!banc.Trouver<QProgressBar>("barreLecture")->isVisible());
    // Pas un texte par ligne : l'avancement est montré à cadence bornée.
    QVERIFY2(etats.size() < 1000, qPrintable(QString::number(etats.size())));
    // Les étapes dans l'ordre, le dernier numéro de ligne avant la fin.
    QCOMPARE(etats.mid(0, 2), (QStringList{selectionCrea, analyseCreate}));
    // Although progress is shown at a limited pace, the last line must still be announced at 100 %
    // before the two closing texts; a limiter that dropped the final step would fail here.
    QCOMPARE(etats.mid(etats.size() - 3),
             (QStringList{QString::fromUtf8("Traitement ligne 50001 — 100 %"), finAnalyseScript, finAnalyseDates}));
  }

  void quitter_data() {
    QTest::addColumn<bool>("parLeCadre");
    QTest::newRow("bouton Quitter") << false;
    QTest::newRow("fermeture par le cadre") << true;
  }

  void quitter() {
    QFETCH(bool, parLeCadre);
    BancFenetre banc;
    QVERIFY(banc.exposee);
    // The delay of 0 puts the action off until exec() is running. Closing the window beforehand
    // would come too early to end a loop that has not started.
    QTimer::singleShot(0, banc.fenetre.get(), [&] {
      if (parLeCadre)
        banc.fenetre->close();
      else
        banc.Cliquer("btQuitter");
    });
    // Filet : une boucle qui ne s'arrête pas sort avec un autre code.
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
    // 0 is the code of a normal end; the timer above would give 1 after five seconds, so a window
    // that closes without ending the program fails instead of hanging.
    QCOMPARE(QCoreApplication::exec(), 0);
  }
};

// Supplies main(), with the application object the widgets need, and runs the private slots. The
// .moc file has to be included because the Q_OBJECT class is defined in this .cpp and not in a
// header; without it the link would fail.
QTEST_MAIN(TestDeroulement)
#include "test_deroulement.moc"
