// La fenêtre pendant une passe du moteur : elle a l'air occupée, ce que l'utilisateur fait
// pendant la passe est écarté (rien n'est joué après), Échap, Quitter et la fermeture l'arrêtent
// aussitôt, la cible intacte. Les gestes passent par la file des événements du système, comme
// ceux d'un vrai utilisateur : c'est là qu'ils attendaient, pour être joués après la passe.
#include <qpa/qwindowsysteminterface.h>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "BancFenetre.h"

using morvelle::test::BancFenetre;

namespace {

using Livraison = QWindowSystemInterface::AsynchronousDelivery;

const QString interrompu = QStringLiteral("Traitement interrompu");
// Suivi du compte des dates décalées.
const QString finTraitement = QStringLiteral("Fin du traitement : ");

// Une ligne par INSERT ; sa date, au 31 janvier, dit combien de mois la mise à jour a ajoutés.
const QByteArray creationGros = "CREATE TABLE T (id INTEGER, d DATE, texte VARCHAR(60));\n";
const QByteArray ligneGros = "INSERT INTO T VALUES (1, '2004-01-31', 'du texte pour remplir la ligne du script');\n";

// Assez gros pour qu'une passe dure bien plus que le service de la boucle d'événements et
// que l'arrêt, sur toute machine.
constexpr qint64 tailleGros = 96LL << 20;
// Borne de l'arrêt : le temps d'un service de la boucle d'événements et d'un bloc, largement.
constexpr qint64 msArretMax = 200;

bool EcrireScript(const QString& chemin, qint64 taille) {
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::WriteOnly)) return false;
  QByteArray bloc;
  while (bloc.size() < (1 << 20)) bloc += ligneGros;
  if (fichier.write(creationGros) < 0) return false;
  for (qint64 ecrit = 0; ecrit < taille; ecrit += bloc.size())
    if (fichier.write(bloc) != bloc.size()) return false;
  return true;
}

// Gestes de l'utilisateur, déposés dans la file du système comme les envoie la plateforme.
void Cliquer(QWidget* controle) {
  QWidget* fenetre = controle->window();
  const QPointF local = controle->mapTo(fenetre, controle->rect().center());
  const QPointF global = fenetre->mapToGlobal(local);
  QWindow* cadre = fenetre->windowHandle();
  QWindowSystemInterface::handleMouseEvent<Livraison>(cadre, local, global, Qt::LeftButton, Qt::LeftButton,
                                                      QEvent::MouseButtonPress);
  QWindowSystemInterface::handleMouseEvent<Livraison>(cadre, local, global, Qt::NoButton, Qt::LeftButton,
                                                      QEvent::MouseButtonRelease);
}

void Taper(QWidget* fenetre, Qt::Key touche, const QString& texte = {}) {
  QWindowSystemInterface::handleKeyEvent<Livraison>(fenetre->windowHandle(), QEvent::KeyPress, touche, Qt::NoModifier,
                                                    texte);
  QWindowSystemInterface::handleKeyEvent<Livraison>(fenetre->windowHandle(), QEvent::KeyRelease, touche, Qt::NoModifier,
                                                    texte);
}

void Fermer(QWidget* fenetre) { QWindowSystemInterface::handleCloseEvent<Livraison>(fenetre->windowHandle()); }

// Ce qui reste à jouer dans les files une fois la passe finie.
void ViderFiles() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  QTest::qWait(30);
}

bool EnPasse(const BancFenetre& banc) { return !banc.Trouver("btSelectCrea")->isEnabled(); }

// Appelé au premier service de la boucle d'événements pendant la passe que le clic lance.
void PendantLaPasse(std::function<void()> action) { QTimer::singleShot(0, qApp, std::move(action)); }

// Le geste qui arrête une passe : « echap », « quitter » ou « fermer » (la fenêtre).
void GesteDArret(BancFenetre& banc, const QString& geste) {
  if (geste == QLatin1String("echap"))
    Taper(banc.fenetre.get(), Qt::Key_Escape);
  else if (geste == QLatin1String("quitter"))
    Cliquer(banc.Trouver("btQuitter"));
  else
    Fermer(banc.fenetre.get());
}

QStringList Fichiers(const QString& dossier) { return QDir(dossier).entryList(QDir::Files | QDir::Hidden); }

}  // namespace

class TestPasses : public QObject {
  Q_OBJECT

 private:
  // Fenêtre prête à mettre à jour le gros script vers `cible` : champ choisi, +1 mois.
  bool PreparerMiseAJour(BancFenetre& banc, const QString& cible) {
    banc.opd->Accepter(gros_);
    banc.svd->Accepter(cible);
    if (!banc.Jouer({"clic:btSelectCrea", "champ:0", "clic:btFicSortie", "clic:rdMois", "nombre:1"})) return false;
    banc.fenetre->activateWindow();
    return QTest::qWaitForWindowActive(banc.fenetre.get());
  }

 private slots:
  void initTestCase() {
    QVERIFY(dossier_.isValid());
    // La fenêtre fermée pendant une passe ne doit pas finir le programme de test.
    QApplication::setQuitOnLastWindowClosed(false);
    gros_ = dossier_.filePath(QStringLiteral("gros.sql"));
    QVERIFY(EcrireScript(gros_, tailleGros));
  }

  // Curseur d'attente et boutons d'action grisés pendant la passe, Quitter restant offert ; tout
  // revient après, le clavier au contrôle qui l'avait.
  void fenetreOccupee() {
    BancFenetre banc;
    QVERIFY(banc.exposee);
    const QString sortie = banc.Chemin(QStringLiteral("sortie.sql"));
    QVERIFY(PreparerMiseAJour(banc, sortie));
    auto* btMajDate = banc.Trouver<QPushButton>("btMajDate");
    btMajDate->setFocus();
    bool vu = false;
    Qt::CursorShape curseur = Qt::ArrowCursor;
    QStringList grises;
    PendantLaPasse([&] {
      vu = true;
      if (QApplication::overrideCursor() != nullptr) curseur = QApplication::overrideCursor()->shape();
      for (const char* nom : {"btSelectCrea", "btFicSortie", "btMajDate", "btQuitter"})
        if (!banc.Trouver(nom)->isEnabled()) grises << QString::fromLatin1(nom);
    });
    QTest::mouseClick(btMajDate, Qt::LeftButton);
    QVERIFY(vu);
    QCOMPARE(curseur, Qt::WaitCursor);
    QCOMPARE(grises, (QStringList{"btSelectCrea", "btFicSortie", "btMajDate"}));
    QVERIFY2(banc.Etat().startsWith(finTraitement), qPrintable(banc.Etat()));
    QVERIFY(QApplication::overrideCursor() == nullptr);
    for (const char* nom : {"btSelectCrea", "btFicSortie", "btMajDate"}) QVERIFY2(banc.Trouver(nom)->isEnabled(), nom);
    QCOMPARE(QApplication::focusWidget(), btMajDate);
  }

  // Un second clic sur « Mettre à jour les dates » et une touche pendant la passe ne font rien,
  // ni pendant ni après : le script réécrit sur lui-même n'a qu'un mois de plus.
  void saisiesEcartees_data() {
    QTest::addColumn<bool>("milieu");
    QTest::newRow("au milieu de la passe") << true;
    QTest::newRow("au dernier avancement") << false;
  }

  void saisiesEcartees() {
    QFETCH(bool, milieu);
    BancFenetre banc;
    QVERIFY(banc.exposee);
    QString script = gros_;
    if (!milieu) {
      // Court : le seul avancement montré est le dernier, juste avant la fin de la passe.
      script = banc.Ecrire(QStringLiteral("court.sql"), creationGros + ligneGros + ligneGros);
    } else {
      script = banc.Chemin(QStringLiteral("gros.sql"));
      QVERIFY(QFile::copy(gros_, script));
    }
    banc.opd->Accepter(script);
    banc.svd->Accepter(script);
    QVERIFY(banc.Jouer({"clic:btSelectCrea", "champ:0", "clic:btFicSortie", "clic:rdMois", "nombre:1"}));
    banc.fenetre->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(banc.fenetre.get()));
    auto* edNombre = banc.Trouver<QLineEdit>("edNombre");
    edNombre->setFocus();
    edNombre->end(false);

    // Les gestes partent au premier avancement montré, toujours pendant la passe.
    bool joues = false;
    bool pendant = false;
    QMetaObject::Connection lien =
        connect(banc.Trouver<QStatusBar>("stbEtat"), &QStatusBar::messageChanged, this, [&](const QString& texte) {
          if (joues || !texte.startsWith(QStringLiteral("Traitement ligne"))) return;
          joues = true;
          pendant = EnPasse(banc);
          Cliquer(banc.Trouver("btMajDate"));
          Taper(banc.fenetre.get(), Qt::Key_7, QStringLiteral("7"));
        });
    QTest::mouseClick(banc.Trouver("btMajDate"), Qt::LeftButton);
    disconnect(lien);
    // Une passe courte n'a pas l'air occupée : elle n'en est pas moins en cours.
    QVERIFY(joues && (pendant || !milieu));
    QVERIFY2(banc.Etat().startsWith(finTraitement), qPrintable(banc.Etat()));
    ViderFiles();

    QVERIFY2(banc.Etat().startsWith(finTraitement), qPrintable(banc.Etat()));
    QCOMPARE(edNombre->text(), QStringLiteral("1"));
    QFile fichier(script);
    QVERIFY(fichier.open(QIODevice::ReadOnly));
    fichier.readLine();
    QCOMPARE(fichier.readLine(), QByteArray(ligneGros).replace("2004-01-31", "2004-02-29").replace("\n", "\r\n"));
    QVERIFY(banc.boites.isEmpty());
  }

  // Pendant la mise à jour du gros script, chaque geste d'arrêt : la passe s'arrête dans la
  // borne, la cible reste telle quelle et rien ne reste dans son dossier ; la fenêtre est comme
  // avant le clic, sauf la ligne d'état, ou fermée.
  void arretMiseAJour_data() {
    QTest::addColumn<QString>("geste");
    QTest::newRow("Échap") << "echap";
    QTest::newRow("Quitter") << "quitter";
    QTest::newRow("fermeture de la fenêtre") << "fermer";
  }

  void arretMiseAJour() {
    QFETCH(QString, geste);
    QTemporaryDir dossierCible;
    QVERIFY(dossierCible.isValid());
    const QString cible = dossierCible.filePath(QStringLiteral("cible.sql"));
    const QByteArray contenuCible = "-- la cible d'avant\n";
    {
      QFile fichier(cible);
      QVERIFY(fichier.open(QIODevice::WriteOnly));
      fichier.write(contenuCible);
    }
    BancFenetre banc;
    QVERIFY(banc.exposee);
    QVERIFY(PreparerMiseAJour(banc, cible));
    const QStringList avant = banc.Photo();

    QElapsedTimer depuisGeste;
    bool pendant = false;
    PendantLaPasse([&] {
      pendant = EnPasse(banc);
      depuisGeste.start();
      GesteDArret(banc, geste);
    });
    QTest::mouseClick(banc.Trouver("btMajDate"), Qt::LeftButton);
    const qint64 delai = depuisGeste.elapsed();

    QVERIFY(pendant);
    QVERIFY2(delai < msArretMax, qPrintable(QStringLiteral("%1 ms").arg(delai)));
    QCOMPARE(BancFenetre::Lire(cible), contenuCible);
    QCOMPARE(Fichiers(dossierCible.path()), QStringList{"cible.sql"});
    QVERIFY(banc.boites.isEmpty());
    if (geste == QLatin1String("fermer")) {
      QVERIFY(!banc.fenetre->isVisible());
      return;
    }
    QStringList attendu = avant;
    attendu.replaceInStrings(QRegularExpression(QStringLiteral("^état .*")), QStringLiteral("état ") + interrompu);
    QCOMPARE(banc.Photo(), attendu);
    ViderFiles();
    QVERIFY(banc.fenetre->isVisible());
    QCOMPARE(banc.Photo(), attendu);
  }

  // Arrêtée pendant la lecture d'un script, l'ouverture n'a pas eu lieu : la fenêtre et le
  // moteur sont comme avant le clic (la mise à jour du script d'avant se refait).
  void arretOuverture_data() {
    QTest::addColumn<QString>("geste");
    QTest::newRow("Échap") << "echap";
    QTest::newRow("Quitter") << "quitter";
    QTest::newRow("fermeture de la fenêtre") << "fermer";
  }

  void arretOuverture() {
    QFETCH(QString, geste);
    BancFenetre banc;
    QVERIFY(banc.exposee);
    banc.EcrireScripts();
    QVERIFY(banc.Jouer(BancFenetre::Prete({"nombre:1"})));
    banc.fenetre->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(banc.fenetre.get()));
    const QStringList avant = banc.Photo();

    QElapsedTimer depuisGeste;
    bool pendant = false;
    PendantLaPasse([&] {
      pendant = EnPasse(banc);
      depuisGeste.start();
      GesteDArret(banc, geste);
    });
    banc.opd->Accepter(gros_);
    QTest::mouseClick(banc.Trouver("btSelectCrea"), Qt::LeftButton);
    const qint64 delai = depuisGeste.elapsed();

    QVERIFY(pendant);
    QVERIFY2(delai < msArretMax, qPrintable(QStringLiteral("%1 ms").arg(delai)));
    QVERIFY(banc.boites.isEmpty());
    if (geste == QLatin1String("fermer")) {
      QVERIFY(!banc.fenetre->isVisible());
      return;
    }
    QStringList attendu = avant;
    attendu.replaceInStrings(QRegularExpression(QStringLiteral("^état .*")), QStringLiteral("état ") + interrompu);
    QCOMPARE(banc.Photo(), attendu);
    QVERIFY(banc.Cliquer("btMajDate"));
    QVERIFY2(banc.Etat().startsWith(finTraitement), qPrintable(banc.Etat()));
    QVERIFY(BancFenetre::Lire(banc.Chemin(QStringLiteral("sortie.txt"))).contains("(1, '2004-02-01', 12.5"));
  }

 private:
  QTemporaryDir dossier_;
  QString gros_;
};

QTEST_MAIN(TestPasses)
#include "test_passes.moc"
