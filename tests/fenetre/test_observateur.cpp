// Le suivi d'une passe par la fenêtre, seul : ce que son filtre écarte pendant la passe, ce qui
// l'arrête, et la fenêtre rendue ensuite.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <functional>
#include <memory>

#include "interface/ObservateurFenetre.h"
#include "interface/SuiviProgression.h"

using morvelle::ObservateurFenetre;
using morvelle::SuiviProgression;

namespace {

// Une fenêtre réduite : une zone de texte, un bouton d'action et un bouton d'arrêt.
struct Banc {
  Banc() {
    auto* disposition = new QVBoxLayout(&fenetre);
    disposition->addWidget(zone);
    disposition->addWidget(action);
    disposition->addWidget(arret);
    disposition->addWidget(barreEtat);
    barreEtat->addPermanentWidget(barre);
    fenetre.show();
    exposee = QTest::qWaitForWindowExposed(&fenetre);
    zone->setFocus();
  }
  std::unique_ptr<ObservateurFenetre> Observer() {
    return std::make_unique<ObservateurFenetre>(fenetre, suivi, QList<QWidget*>{action}, arret);
  }
  // Un avancement après le délai d'un service : la passe dure.
  static void Durer(ObservateurFenetre& observateur) {
    QTest::qSleep(ObservateurFenetre::msEntreServices + 5);
    observateur.Avancer(7, 50, 100);
  }

  QWidget fenetre;
  QLineEdit* zone = new QLineEdit;
  QPushButton* action = new QPushButton(QStringLiteral("Action"));
  QPushButton* arret = new QPushButton(QStringLiteral("Arrêt"));
  QStatusBar* barreEtat = new QStatusBar;
  QProgressBar* barre = new QProgressBar;
  SuiviProgression suivi{barreEtat, barre};
  bool exposee = false;
};

// Un geste de l'utilisateur qui écrit « a » dans la zone de texte quand il lui arrive.
using Geste = std::function<void(Banc&)>;

void Touche(Banc& banc) { QTest::keyClick(banc.zone, Qt::Key_A); }

void Molette(Banc& banc) {
  QWheelEvent roue(QPointF(5, 5), banc.zone->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(banc.zone, &roue);
}

void Depot(Banc& banc) {
  QMimeData donnees;
  donnees.setText(QStringLiteral("a"));
  const QPoint point(5, banc.zone->height() / 2);
  QDragEnterEvent entree(point, Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(banc.zone, &entree);
  if (!entree.isAccepted()) return;
  QDropEvent depot(QPointF(point), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(banc.zone, &depot);
}

void Collage(Banc& banc) {
  QApplication::clipboard()->setText(QStringLiteral("a"));
  QTest::keyClick(banc.zone, Qt::Key_V, Qt::ControlModifier);
}

// Relève les événements qui atteignent un contrôle : le filtre de l'application passe avant.
class Releve : public QObject {
 public:
  explicit Releve(QObject* cible) { cible->installEventFilter(this); }
  QList<QEvent::Type> vus;

 protected:
  bool eventFilter(QObject*, QEvent* evenement) override {
    vus << evenement->type();
    // Arrêté ici : le menu contextuel ne s'ouvre pas et n'attend pas.
    return evenement->type() == QEvent::ContextMenu;
  }
};

}  // namespace

Q_DECLARE_METATYPE(Geste)

class TestObservateur : public QObject {
  Q_OBJECT

 private slots:
  // Pendant la passe, chaque geste est sans effet ; ensuite, le même geste agit de nouveau.
  void gestesEcartes_data() {
    QTest::addColumn<Geste>("geste");
    QTest::newRow("touche") << Geste(Touche);
    QTest::newRow("collage par raccourci") << Geste(Collage);
    QTest::newRow("dépôt") << Geste(Depot);
  }

  void gestesEcartes() {
    QFETCH(Geste, geste);
    Banc banc;
    QVERIFY(banc.exposee);
    auto observateur = banc.Observer();
    geste(banc);
    QCOMPARE(banc.zone->text(), QString());
    QVERIFY(!observateur->arretDemande());
    observateur->Terminer();
    geste(banc);
    QCOMPARE(banc.zone->text(), QStringLiteral("a"));
  }

  // Un clic sur un bouton, la molette, le menu contextuel n'arrivent pas au contrôle visé ; un
  // dessin, si.
  void evenementsRetenus() {
    Banc banc;
    QVERIFY(banc.exposee);
    int nbClics = 0;
    connect(banc.action, &QPushButton::clicked, this, [&] { ++nbClics; });
    Releve releve(banc.zone);
    auto observateur = banc.Observer();
    Banc::Durer(*observateur);
    banc.action->setEnabled(true);  // même rendu actif, le clic ne passe pas
    QTest::mouseClick(banc.action, Qt::LeftButton);
    QCOMPARE(nbClics, 0);
    Molette(banc);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), banc.zone->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(banc.zone, &menu);
    QTest::mouseDClick(banc.zone, Qt::LeftButton);
    for (QEvent::Type type : {QEvent::Wheel, QEvent::ContextMenu, QEvent::MouseButtonPress, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease})
      QVERIFY2(!releve.vus.contains(type), qPrintable(QString::number(type)));
    banc.zone->repaint();
    QVERIFY(releve.vus.contains(QEvent::Paint));
    QVERIFY(!observateur->arretDemande());
    observateur->Terminer();
    Molette(banc);
    QVERIFY(releve.vus.contains(QEvent::Wheel));
  }

  // Échap, ou un clic sur le bouton d'arrêt, demande l'arrêt ; la passe le lit par Interrompre.
  void gestesDArret_data() {
    QTest::addColumn<bool>("parEchap");
    QTest::newRow("Échap") << true;
    QTest::newRow("bouton d'arrêt") << false;
  }

  void gestesDArret() {
    QFETCH(bool, parEchap);
    Banc banc;
    QVERIFY(banc.exposee);
    int nbClics = 0;
    connect(banc.arret, &QPushButton::clicked, this, [&] { ++nbClics; });
    auto observateur = banc.Observer();
    QVERIFY(!observateur->Interrompre());
    if (parEchap)
      QTest::keyClick(banc.zone, Qt::Key_Escape);
    else
      QTest::mouseClick(banc.arret, Qt::LeftButton);
    QVERIFY(observateur->Interrompre());
    // Le clic d'arrêt ne fait rien d'autre.
    QCOMPARE(nbClics, 0);
  }

  // Une passe courte ne change pas l'allure de la fenêtre : rien ne clignote.
  void passeCourte() {
    Banc banc;
    QVERIFY(banc.exposee);
    auto observateur = banc.Observer();
    observateur->Avancer(3, 100, 100);
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY(banc.action->isEnabled());
    observateur->Terminer();
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QCOMPARE(banc.barreEtat->currentMessage(), QString::fromUtf8("Traitement ligne 3 — 100 %"));
  }

  // Curseur d'attente et contrôles grisés quand la passe dure ; rendus après, même quand la
  // passe se défait sans Terminer (l'observateur détruit par une exception).
  void fenetreRendue_data() {
    QTest::addColumn<bool>("termine");
    QTest::newRow("passe finie") << true;
    QTest::newRow("observateur détruit") << false;
  }

  void fenetreRendue() {
    QFETCH(bool, termine);
    Banc banc;
    QVERIFY(banc.exposee);
    auto observateur = banc.Observer();
    Banc::Durer(*observateur);
    QVERIFY(QApplication::overrideCursor() != nullptr);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QVERIFY(!banc.action->isEnabled());
    QVERIFY(banc.arret->isEnabled());
    QCOMPARE(QApplication::focusWidget(), banc.zone);
    if (termine) {
      observateur->Terminer();
      QCOMPARE(banc.barreEtat->currentMessage(), QString::fromUtf8("Traitement ligne 7 — 50 %"));
    }
    observateur.reset();
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY(banc.action->isEnabled());
    QTest::keyClick(banc.zone, Qt::Key_B);
    QCOMPARE(banc.zone->text(), QStringLiteral("b"));
  }

  // Un contrôle grisé qui avait le clavier le reprend à la fin.
  void clavierRendu() {
    Banc banc;
    QVERIFY(banc.exposee);
    banc.fenetre.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&banc.fenetre));
    banc.action->setFocus();
    auto observateur = banc.Observer();
    Banc::Durer(*observateur);
    QVERIFY(QApplication::focusWidget() != banc.action);
    observateur->Terminer();
    QCOMPARE(QApplication::focusWidget(), banc.action);
  }
};

QTEST_MAIN(TestObservateur)
#include "test_observateur.moc"
