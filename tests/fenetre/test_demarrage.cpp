// Le démarrage du programme : français sur un poste sans langue (le banc tourne sous LC_ALL=C),
// titres des dialogues tels quels, icône, arguments, aide et version sans fenêtre.
#include <qpa/qplatformwindow.h>
#include <QAbstractItemModel>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "interface/Demarrage.h"
#include "interface/DialogueFichierQt.h"
#include "interface/LigneCommande.h"

using morvelle::DialogueFichierQt;
using morvelle::LigneCommande;

// Lets Demande serve as a column type in ligneCommande_data() and be compared by QTEST. The macro
// has to stay at global scope, outside the anonymous namespace below.
Q_DECLARE_METATYPE(LigneCommande::Demande)

namespace {

// Le titre qu'une plateforme (xcb, Wayland) montre pour celui d'une fenêtre : QPlatformWindow ne
// donne sa règle qu'à ses dérivées.
struct TitrePlateforme : QPlatformWindow {
  // formatWindowTitle() is a protected static, so deriving is enough to reach it and no window is
  // ever created. It appends the separator and the application's display name when one has been
  // set: a display name "X" would turn "titre" into "titre — X".
  static QString Montre(const QString& titre) { return formatWindowTitle(titre, QString::fromUtf8(" \u2014 ")); }
};

std::unique_ptr<DialogueFichierQt> Ouverture() {
  return std::make_unique<DialogueFichierQt>(
      nullptr, DialogueFichierQt::Mode::ouverture,
      QList<DialogueFichierQt::Filtre>{{QString::fromUtf8("Tous les fichiers (*)"), QStringLiteral("*")}});
}

}  // namespace

class TestDemarrage : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this once before the other slots, and a failed check here stops them from
  // running. They rely on the locale, translations and icon it puts in place.
  void initTestCase() {
    // Le dialogue de fichiers garde ses réglages dans le dossier de configuration : celui du banc.
    QVERIFY(configuration_.isValid());
    // Has to come before any dialog is built, otherwise settings would be read from and written to
    // the real user's configuration.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configuration_.path()));
    // Guards the premise of langueFrancaise(): on a machine already set to French, that test would
    // pass without proving anything.
    QCOMPARE(QLocale::system().name(), QStringLiteral("C"));
    morvelle::PreparerApplication();
  }

  void langueFrancaise() {
    // A QLocale built without arguments is the application's default, not the system locale, which
    // initTestCase() has just checked to be "C".
    QCOMPARE(QLocale().name(), QStringLiteral("fr_FR"));
    // translate() gives back the source text when no loaded catalogue knows it, so a missing Qt
    // translation shows up here as "Look in:".
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Voir dans :"));
  }

  // Tailles, dates et types du dialogue en français, comme ses propres textes.
  void dialogueEnFrancais() {
    QTemporaryDir dossier;
    QVERIFY(QDir(dossier.path()).mkdir(QStringLiteral("sous")));
    QFile fichier(dossier.filePath(QStringLiteral("a.sql")));
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    fichier.write(QByteArray(5000, 'x'));
    // Closing flushes the 5000 bytes, so the size and date read from disk later are final.
    fichier.close();

    auto dialogue = Ouverture();
    // The full path also decides which folder is displayed: the two rows expected below are the
    // contents of dossier.
    dialogue->FixerNomFichier(dossier.filePath(QStringLiteral("a.sql")));
    auto qt = dialogue->Construire();
    qt->show();
    QVERIFY(QTest::qWaitForWindowExposed(qt.get()));
    // lookInLabel and treeView are object names inside Qt's own widget dialog; a native platform
    // dialog would have no such children.
    QCOMPARE(qt->findChild<QLabel*>(QStringLiteral("lookInLabel"))->text(), QStringLiteral("Voir dans :"));

    auto* vue = qt->findChild<QTreeView*>(QStringLiteral("treeView"));
    QAbstractItemModel* modele = vue->model();
    const QModelIndex racine = vue->rootIndex();
    // The file system model fills itself in the background and may still be empty here, so the
    // count is retried until "sous" and "a.sql" have both arrived.
    QTRY_COMPARE(modele->rowCount(racine), 2);
    const QLocale francais(QLocale::French, QLocale::France);
    // Rows are keyed by their first column, the name, so the checks do not depend on sort order.
    // The other columns are size (1), type (2) and date (3).
    QHash<QString, QStringList> lignes;
    for (int i = 0; i < 2; ++i) {
      QStringList colonnes;
      for (int c = 0; c < 4; ++c) colonnes << modele->index(i, c, racine).data().toString();
      lignes.insert(colonnes.first(), colonnes);
    }
    const QDateTime date = QFileInfo(fichier).lastModified();
    QCOMPARE(lignes.value(QStringLiteral("sous")).at(2), QStringLiteral("Dossier"));
    QCOMPARE(lignes.value(QStringLiteral("a.sql")).at(1), francais.formattedDataSize(5000));
    // The previous check takes its expected text from QLocale as well; this one pins the French
    // unit literally. 5000 / 1024 is about 4.88, hence Kio.
    QVERIFY(lignes.value(QStringLiteral("a.sql")).at(1).endsWith(QStringLiteral("Kio")));
    QCOMPARE(lignes.value(QStringLiteral("a.sql")).at(3), francais.toString(date, QLocale::ShortFormat));
    QCOMPARE(lignes.value(QStringLiteral("a.sql")).at(2), QStringLiteral("code SQL"));
  }

  // La plateforme montre chaque titre tel quel : Qt n'y ajoute pas de nom d'affichage.
  void titresTelsQuels_data() {
    QTest::addColumn<QString>("titre");
    for (const char* titre : {"Sélectionner le script de création des tables",
                              "Sélectionner le script comportant les insertions", "Saisir le nom du script de sortie"})
      QTest::newRow(titre) << QString::fromUtf8(titre);
  }

  void titresTelsQuels() {
    QFETCH(QString, titre);
    auto dialogue = Ouverture();
    dialogue->FixerTitre(titre);
    auto qt = dialogue->Construire();
    QCOMPARE(qt->windowTitle(), titre);
    // The first comparison covers the title held by the widget, this one the title after the
    // platform rule, where a display name would be added.
    QCOMPARE(TitrePlateforme::Montre(qt->windowTitle()), titre);
  }

  void icone() {
    const QList<QSize> tailles = morvelle::IconeProgramme().availableSizes();
    for (int taille : {16, 32, 48, 64, 128, 256})
      QVERIFY2(tailles.contains(QSize(taille, taille)), qPrintable(QString::number(taille)));
    // Checks the icon installed application-wide during initTestCase(), whereas the loop looks at
    // the one IconeProgramme() returns.
    QVERIFY(QApplication::windowIcon().availableSizes().contains(QSize(256, 256)));
  }

  void ligneCommande_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<LigneCommande::Demande>("demande");
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QString>("erreur");  // extrait du message attendu
    using D = LigneCommande::Demande;
    QTest::newRow("rien : la fenêtre") << QStringList{} << D::fenetre << QString() << QString();
    QTest::newRow("un script") << QStringList{"exemples/commandes.sql"} << D::fenetre
                               << QStringLiteral("exemples/commandes.sql") << QString();
    QTest::newRow("--help") << QStringList{"--help"} << D::aide << QString() << QString();
    // Help wins wherever it stands, and the script named before it is dropped: fichier is expected
    // empty.
    QTest::newRow("-h avec un script") << QStringList{"a.sql", "-h"} << D::aide << QString() << QString();
    QTest::newRow("--aide") << QStringList{"--aide"} << D::aide << QString() << QString();
    QTest::newRow("--version") << QStringList{"--version"} << D::version << QString() << QString();
    QTest::newRow("-v") << QStringList{"-v"} << D::version << QString() << QString();
    // The unknown option comes first here, so parsing cannot settle on an error before it has
    // looked for a help request further on.
    QTest::newRow("l'aide l'emporte sur une option inconnue")
        << QStringList{"-x", "--help"} << D::aide << QString() << QString();
    QTest::newRow("option inconnue") << QStringList{"-x", "a.sql"} << D::erreur << QString()
                                     << QString::fromUtf8("option inconnue « -x »");
    QTest::newRow("deux scripts") << QStringList{"a.sql", "b.sql"} << D::erreur << QString()
                                  << QString::fromUtf8("un seul script");
    // After "--" every argument is a file name, even one that starts with a dash or spells a known
    // option.
    QTest::newRow("après --, un nom à tiret")
        << QStringList{"--", "-x.sql"} << D::fenetre << QStringLiteral("-x.sql") << QString();
    QTest::newRow("après --, --help est un nom")
        << QStringList{"--", "--help"} << D::fenetre << QStringLiteral("--help") << QString();
  }

  void ligneCommande() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, erreur);
    const LigneCommande ligne = LigneCommande::Lire(arguments);
    // QTEST compares with the named column of the current row, which is why demande and fichier
    // are not fetched above.
    QTEST(ligne.demande, "demande");
    QTEST(ligne.fichier, "fichier");
    // An accepted line must leave the message empty; a refused one must contain the expected
    // extract and also point the user to "morvelle --help".
    if (erreur.isEmpty())
      QVERIFY(ligne.erreur.isEmpty());
    else
      QVERIFY2(ligne.erreur.contains(erreur) && ligne.erreur.contains(QStringLiteral("morvelle --help")),
               qPrintable(ligne.erreur));
  }

  // Le vrai programme : l'aide et la version s'écrivent sans écran (une application Qt sans
  // serveur X s'arrêterait en erreur) ; une option inconnue sort en 2 sans fenêtre.
  void programme_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("plateforme");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("sortie");
    QTest::addColumn<QString>("erreurs");
    // With xcb and no display, creating the application would abort, so an exit code of 0 proves
    // the text was written before that.
    QTest::newRow("--help") << QStringList{"--help"} << "xcb" << 0 << morvelle::TexteAide() << QString();
    QTest::newRow("-h") << QStringList{"-h"} << "xcb" << 0 << morvelle::TexteAide() << QString();
    QTest::newRow("--version") << QStringList{"--version"} << "xcb" << 0
                               << QStringLiteral("morvelle " MORVELLE_VERSION "\n") << QString();
    QTest::newRow("option inconnue") << QStringList{"--inconnue"} << "offscreen" << 2 << QString()
                                     << QString::fromUtf8("option inconnue « --inconnue »");
  }

  void programme() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, plateforme);
    QFETCH(QString, erreurs);
    QProcess processus;
    // Starts from the test's own environment, so the child keeps its language settings; only the
    // display, platform and configuration variables are changed.
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.remove(QStringLiteral("DISPLAY"));
    environnement.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environnement.insert(QStringLiteral("QT_QPA_PLATFORM"), plateforme);
    environnement.insert(QStringLiteral("XDG_CONFIG_HOME"), configuration_.path());
    processus.setProcessEnvironment(environnement);
    processus.start(QStringLiteral(MORVELLE_PROGRAMME), arguments);
    QVERIFY(processus.waitForStarted());
    if (!processus.waitForFinished(10000)) {
      // The second wait reaps the killed process before QFAIL leaves the function and destroys the
      // QProcess.
      processus.kill();
      processus.waitForFinished();
      QFAIL("le programme ne s'est pas arrêté");
    }
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(processus.exitStatus(), QProcess::NormalExit);
    QTEST(processus.exitCode(), "code");
    QTEST(QString::fromUtf8(processus.readAllStandardOutput()), "sortie");
    const QString lues = QString::fromUtf8(processus.readAllStandardError());
    // Standard output is compared in full, but error output only by extract. Rows expecting no
    // error require it to be completely empty, so even a stray Qt warning fails them.
    if (erreurs.isEmpty())
      QCOMPARE(lues, QString());
    else
      QVERIFY2(lues.contains(erreurs), qPrintable(lues));
  }

 private:
  // Shared by initTestCase() and the processes started in programme(); the folder is deleted along
  // with the test object, after the last test.
  QTemporaryDir configuration_;
};

// Creates the QApplication before any slot runs, so PreparerApplication() works on an existing
// application.
QTEST_MAIN(TestDemarrage)
#include "test_demarrage.moc"
