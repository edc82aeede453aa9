// Les contrôles de la fenêtre : places, textes, états de départ, groupes radio, ordre de
// tabulation, filtre de la zone du nombre, libellés entiers, boîtes de message.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolBar>

#include "BancFenetre.h"

using morvelle::BoiteMessage;
using morvelle::test::BancFenetre;

Q_DECLARE_METATYPE(BoiteMessage::Genre)

namespace {

QString TexteControle(const QWidget* controle) {
  if (const auto* bouton = qobject_cast<const QAbstractButton*>(controle)) return bouton->text();
  if (const auto* groupe = qobject_cast<const QGroupBox*>(controle)) return groupe->title();
  if (const auto* etiquette = qobject_cast<const QLabel*>(controle)) return etiquette->text();
  if (const auto* zone = qobject_cast<const QLineEdit*>(controle)) return zone->text();
  return {};
}

// Mène la fenêtre jusqu'à l'état où tous ses contrôles sont montrés.
bool MontrerTout(BancFenetre& banc) {
  banc.opd->Accepter(banc.Ecrire(QStringLiteral("commandes.sql"), morvelle::test::scriptCommandes));
  banc.svd->Accepter(banc.Chemin(QStringLiteral("sortie.sql")));
  return banc.Cliquer("btSelectCrea") && banc.CliquerChamp(0) && banc.Cliquer("btFicSortie") &&
         banc.Visible("btMajDate");
}

const QStringList boutonsRadio{"rdAmj", "rdJma", "rdPlus", "rdMoins", "rdJour", "rdMois", "rdAn"};

}  // namespace

class TestControles : public QObject {
  Q_OBJECT

 private slots:
  void controles_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("classe");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<bool>("montre");

    const auto ligne = [](const char* nom, const char* classe, const char* parent, const char* texte, QRect place,
                          bool montre) {
      QTest::newRow(nom) << QString::fromLatin1(nom) << QString::fromLatin1(classe) << QString::fromLatin1(parent)
                         << QString::fromUtf8(texte) << place << montre;
    };
    ligne("btSelectCrea", "QPushButton", "zoneClient", "Sélectionner un script", {128, 8, 145, 25}, true);
    ligne("pnChamps", "QWidget", "zoneClient", "", {8, 56, 353, 201}, false);
    ligne("gbDecale", "QGroupBox", "zoneClient", "Décalage des dates", {392, 144, 201, 153}, false);
    ligne("btMajDate", "QPushButton", "zoneClient", "Mettre à jour les dates", {128, 312, 145, 25}, false);
    ligne("gbFormat", "QGroupBox", "zoneClient", "Format des dates", {424, 16, 137, 113}, true);
    ligne("btQuitter", "QPushButton", "zoneClient", "Quitter", {464, 312, 73, 25}, true);
    ligne("btFicSortie", "QPushButton", "zoneClient", "Sélectionner fichier de sortie", {128, 272, 145, 25}, false);
    ligne("Label1", "QLabel", "pnChamps", "Champs de type \"date\" trouvés dans le script", {72, 0, 213, 13}, true);
    ligne("Label2", "QLabel", "pnChamps", "sélectionner le(s) champ(s) devant être mis à jour", {64, 16, 229, 13},
          true);
    ligne("Label3", "QLabel", "pnChamps", "intervalle dates", {224, 40, 71, 13}, true);
    ligne("lesCh", "QListWidget", "pnChamps", "", {8, 56, 185, 145}, true);
    ligne("lesDt", "QListWidget", "pnChamps", "", {192, 56, 145, 145}, true);
    ligne("rdPlus", "QRadioButton", "gbDecale", "+", {24, 48, 25, 17}, true);
    ligne("rdMoins", "QRadioButton", "gbDecale", "-", {24, 72, 25, 17}, true);
    ligne("edNombre", "QLineEdit", "gbDecale", "0", {56, 56, 41, 21}, true);
    ligne("pnUnite", "QWidget", "gbDecale", "", {96, 32, 97, 57}, true);
    ligne("chkConserve", "QCheckBox", "gbDecale", "Conserver le jour de la semaine", {8, 112, 169, 17}, true);
    ligne("rdJour", "QRadioButton", "pnUnite", "jour(s)", {8, 8, 65, 17}, true);
    ligne("rdMois", "QRadioButton", "pnUnite", "mois", {8, 24, 65, 17}, true);
    ligne("rdAn", "QRadioButton", "pnUnite", "année(s)", {8, 40, 73, 17}, true);
    ligne("chkMillesime", "QCheckBox", "gbFormat", "Millésime implicite", {24, 88, 105, 17}, true);
    ligne("Panel1", "QFrame", "gbFormat", "", {16, 24, 105, 57}, true);
    ligne("rdAmj", "QRadioButton", "Panel1", "an  mois  jour", {8, 8, 89, 17}, true);
    ligne("rdJma", "QRadioButton", "Panel1", "jour  mois  an", {8, 32, 89, 17}, true);
  }

  void controles() {
    QFETCH(QString, nom);
    BancFenetre banc;
    QVERIFY(banc.exposee);
    auto* controle = banc.fenetre->findChild<QWidget*>(nom);
    QVERIFY(controle != nullptr);
    QTEST(QString::fromLatin1(controle->metaObject()->className()), "classe");
    QTEST(controle->parentWidget()->objectName(), "parent");
    QTEST(TexteControle(controle), "texte");
    QTEST(controle->geometry(), "place");
    // Montré à lui seul : le parent caché n'y change rien.
    QTEST(!controle->isHidden(), "montre");
  }

  void fenetre() {
    BancFenetre banc;
    QVERIFY(banc.exposee);
    TFPrincVerifications(banc);
  }

  void etatInitial() {
    BancFenetre banc;
    QVERIFY(banc.exposee);
    QCOMPARE(banc.Etat(), QString());
    QVERIFY(banc.Entrees("lesCh").isEmpty());
    QVERIFY(banc.Entrees("lesDt").isEmpty());
    for (const QString& nom : boutonsRadio)
      QCOMPARE(banc.fenetre->findChild<QRadioButton*>(nom)->isChecked(),
               nom == QLatin1String("rdAmj") || nom == QLatin1String("rdPlus") || nom == QLatin1String("rdJour"));
    QVERIFY(!banc.Trouver<QCheckBox>("chkConserve")->isChecked());
    QVERIFY(!banc.Trouver<QCheckBox>("chkMillesime")->isChecked());
    QCOMPARE(banc.Trouver<QLineEdit>("edNombre")->text(), QStringLiteral("0"));
    // lesDt active pour être lisible et défiler, mais sans choix ni clavier.
    auto* lesDt = banc.Trouver<QListWidget>("lesDt");
    QVERIFY(lesDt->isEnabled());
    QCOMPARE(lesDt->selectionMode(), QAbstractItemView::NoSelection);
    QCOMPARE(lesDt->focusPolicy(), Qt::NoFocus);
    QVERIFY(banc.Trouver<QListWidget>("lesCh")->isEnabled());
    QCOMPARE(banc.Trouver<QListWidget>("lesCh")->selectionMode(), QAbstractItemView::ExtendedSelection);
    // Texte à gauche de la case pour « + », « - » et « Conserver… » seulement.
    QCOMPARE(banc.Trouver("rdPlus")->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(banc.Trouver("rdMoins")->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(banc.Trouver("chkConserve")->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(banc.Trouver("chkMillesime")->layoutDirection(), Qt::LeftToRight);
  }

  void policeControles() {
    BancFenetre banc;
    QVERIFY(banc.exposee);
    for (const char* nom : {"btSelectCrea", "Label2", "lesCh", "rdAmj", "chkConserve", "edNombre"}) {
      const QFont police = banc.Trouver(nom)->font();
      QCOMPARE(QFontInfo(police).family(), morvelle::TFPrinc::policeControles);
      QCOMPARE(police.pointSize(), 8);
    }
    QCOMPARE(banc.Trouver("rdPlus")->font().pointSize(), 12);
    QCOMPARE(banc.Trouver("rdMoins")->font().pointSize(), 12);
  }

  // Aucun libellé rogné à 96 points par pouce : le texte tient dans la place que le style lui
  // laisse.
  void libellesEntiers_data() {
    QTest::addColumn<QString>("nom");
    for (const char* nom :
         {"btSelectCrea", "btMajDate", "btQuitter", "btFicSortie", "gbDecale", "gbFormat", "Label1", "Label2", "Label3",
          "rdPlus", "rdMoins", "chkConserve", "rdJour", "rdMois", "rdAn", "chkMillesime", "rdAmj", "rdJma"})
      QTest::newRow(nom) << QString::fromLatin1(nom);
  }

  void libellesEntiers() {
    QFETCH(QString, nom);
    BancFenetre banc;
    QVERIFY(banc.exposee);
    QVERIFY(MontrerTout(banc));
    QWidget* controle = banc.fenetre->findChild<QWidget*>(nom);
    QCOMPARE(controle->logicalDpiX(), 96);
    const QString texte = TexteControle(controle);
    const QFontMetrics mesures = controle->fontMetrics();
    const int largeurTexte = mesures.horizontalAdvance(texte);
    QRect place = controle->rect();
    if (auto* bouton = qobject_cast<QAbstractButton*>(controle)) {
      QStyleOptionButton option;
      option.initFrom(bouton);
      option.text = texte;
      const QStyle::SubElement element = qobject_cast<QPushButton*>(bouton)    ? QStyle::SE_PushButtonContents
                                         : qobject_cast<QRadioButton*>(bouton) ? QStyle::SE_RadioButtonContents
                                                                               : QStyle::SE_CheckBoxContents;
      place = bouton->style()->subElementRect(element, &option, bouton);
    } else if (qobject_cast<QGroupBox*>(controle)) {
      place.adjust(8, 0, -8, 0);  // le titre commence après le coin du cadre
    }
    QVERIFY2(largeurTexte <= place.width(),
             qPrintable(QStringLiteral("%1 px pour %2 px").arg(largeurTexte).arg(place.width())));
    QVERIFY2(mesures.tightBoundingRect(texte).height() <= controle->height(), qPrintable(texte));
  }

  void groupesRadio_data() {
    QTest::addColumn<QStringList>("clics");
    QTest::addColumn<QStringList>("choisis");
    QTest::newRow("moins") << QStringList{"rdMoins"} << QStringList{"rdAmj", "rdMoins", "rdJour"};
    QTest::newRow("mois") << QStringList{"rdMois"} << QStringList{"rdAmj", "rdPlus", "rdMois"};
    QTest::newRow("année") << QStringList{"rdAn"} << QStringList{"rdAmj", "rdPlus", "rdAn"};
    QTest::newRow("jour mois an") << QStringList{"rdJma"} << QStringList{"rdJma", "rdPlus", "rdJour"};
    QTest::newRow("retour au premier de chaque groupe")
        << QStringList{"rdMoins", "rdAn", "rdJma", "rdPlus", "rdJour", "rdAmj"}
        << QStringList{"rdAmj", "rdPlus", "rdJour"};
  }

  void groupesRadio() {
    QFETCH(QStringList, clics);
    QFETCH(QStringList, choisis);
    BancFenetre banc;
    QVERIFY(banc.exposee);
    QVERIFY(MontrerTout(banc));
    for (const QString& clic : clics) QVERIFY(banc.Cliquer(clic.toLatin1().constData()));
    for (const QString& nom : boutonsRadio)
      QVERIFY2(banc.fenetre->findChild<QRadioButton*>(nom)->isChecked() == choisis.contains(nom), qPrintable(nom));
  }

  // Les flèches vont d'un bouton à l'autre dans son groupe, sans en sortir.
  void flechesDansUnGroupe() {
    BancFenetre banc;
    QVERIFY(banc.exposee);
    QVERIFY(MontrerTout(banc));
    auto* rdJour = banc.Trouver<QRadioButton>("rdJour");
    rdJour->setFocus();
    QTest::keyClick(rdJour, Qt::Key_Down);
    QVERIFY(banc.Trouver<QRadioButton>("rdMois")->isChecked());
    QVERIFY(banc.Trouver<QRadioButton>("rdPlus")->isChecked());
  }

  void ordreTabulation_data() {
    QTest::addColumn<bool>("aRebours");
    QTest::addColumn<bool>("toutMontre");
    QTest::addColumn<QStringList>("choix");
    QTest::addColumn<QStringList>("ordre");
    QTest::newRow("au départ") << false << false << QStringList{}
                               << QStringList{"chkMillesime", "rdAmj", "btQuitter", "btSelectCrea"};
    QTest::newRow("tout montré") << false << true << QStringList{}
                                 << QStringList{"lesCh",       "rdPlus",      "edNombre",     "rdJour",
                                                "chkConserve", "btMajDate",   "chkMillesime", "rdAmj",
                                                "btQuitter",   "btFicSortie", "btSelectCrea"};
    QTest::newRow("tout montré, à rebours")
        << true << true << QStringList{}
        << QStringList{"btFicSortie", "btQuitter", "rdAmj",  "chkMillesime", "btMajDate",   "chkConserve",
                       "rdJour",      "edNombre",  "rdPlus", "lesCh",        "btSelectCrea"};
    QTest::newRow("autres boutons radio choisis")
        << false << true << QStringList{"rdMoins", "rdAn", "rdJma"}
        << QStringList{"lesCh",        "rdMoins", "edNombre",  "rdAn",        "chkConserve", "btMajDate",
                       "chkMillesime", "rdJma",   "btQuitter", "btFicSortie", "btSelectCrea"};
  }

  void ordreTabulation() {
    QFETCH(bool, aRebours);
    QFETCH(bool, toutMontre);
    QFETCH(QStringList, choix);
    QFETCH(QStringList, ordre);
    BancFenetre banc;
    QVERIFY(banc.exposee);
    if (toutMontre) QVERIFY(MontrerTout(banc));
    for (const QString& clic : choix) QVERIFY(banc.Cliquer(clic.toLatin1().constData()));
    banc.fenetre->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(banc.fenetre.get()));
    banc.Trouver("btSelectCrea")->setFocus();
    QStringList parcours;
    for (qsizetype i = 0; i < ordre.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), aRebours ? Qt::Key_Backtab : Qt::Key_Tab,
                      aRebours ? Qt::ShiftModifier : Qt::NoModifier);
      parcours << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(parcours, ordre);
  }

  // Seuls les chiffres et le retour arrière passent comme caractères tapés ; les touches
  // d'édition qui ne tapent rien gardent leur effet.
  void filtreNombre_data() {
    QTest::addColumn<QList<int>>("touches");
    QTest::addColumn<QString>("frappe");
    QTest::addColumn<QString>("attendu");
    const QList<int> fin{Qt::Key_End};
    QTest::newRow("chiffres") << fin << "12"
                              << "012";
    QTest::newRow("moins") << fin << "-"
                           << "0";
    QTest::newRow("plus") << fin << "+"
                          << "0";
    QTest::newRow("blanc") << fin << " "
                           << "0";
    QTest::newRow("virgule") << fin << ","
                             << "0";
    QTest::newRow("lettre") << fin << "a"
                            << "0";
    QTest::newRow("chiffre non latin") << fin << QString::fromUtf8("٣") << "0";
    QTest::newRow("suite mêlée") << fin << "1a2-3 4"
                                 << "01234";
    QTest::newRow("retour arrière") << QList<int>{Qt::Key_End, Qt::Key_Backspace} << ""
                                    << "";
    QTest::newRow("Suppr") << QList<int>{Qt::Key_Home, Qt::Key_Delete} << ""
                           << "";
    QTest::newRow("flèche puis chiffre") << QList<int>{Qt::Key_End, Qt::Key_Left} << "7"
                                         << "70";
    QTest::newRow("Début puis chiffre") << QList<int>{Qt::Key_Home} << "9"
                                        << "90";
  }

  void filtreNombre() {
    QFETCH(QList<int>, touches);
    QFETCH(QString, frappe);
    BancFenetre banc;
    QVERIFY(banc.exposee);
    QVERIFY(MontrerTout(banc));
    auto* edNombre = banc.Trouver<QLineEdit>("edNombre");
    QTest::mouseClick(edNombre, Qt::LeftButton);
    for (int touche : touches) {
      if (touche == Qt::Key_Delete) {
        // Sous X11, Suppr porte le caractère 0x7f, que QTest ne met pas.
        QKeyEvent appui(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
        QApplication::sendEvent(edNombre, &appui);
      } else {
        QTest::keyClick(edNombre, static_cast<Qt::Key>(touche));
      }
    }
    for (QChar car : frappe) {
      if (car.unicode() < 128) {
        QTest::keyClick(edNombre, car.toLatin1());
      } else {
        // QTest ne tape que l'ASCII : l'événement d'une autre touche se fait à la main.
        QKeyEvent appui(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(car));
        QApplication::sendEvent(edNombre, &appui);
      }
    }
    QTEST(edNombre->text(), "attendu");
  }

  // Agrandie ou réduite, la fenêtre garde ses contrôles en place ; plus petite qu'eux, elle
  // défile ; la ligne d'état suit le bord du bas.
  void defilement() {
    BancFenetre banc;
    QVERIFY(banc.exposee);
    auto* zone = banc.Trouver<QScrollArea>("zoneDefilement");
    QVERIFY(!zone->horizontalScrollBar()->isVisible());
    QVERIFY(!zone->verticalScrollBar()->isVisible());

    banc.fenetre->resize(300, 200);
    QTRY_VERIFY(zone->horizontalScrollBar()->isVisible());
    QVERIFY(zone->verticalScrollBar()->isVisible());
    QCOMPARE(banc.Trouver("zoneClient")->size(), QSize(610, 350));
    QCOMPARE(banc.Trouver("btQuitter")->geometry(), QRect(464, 312, 73, 25));
    const QRect etat = banc.Trouver("stbEtat")->geometry();
    QCOMPARE(etat.bottom(), banc.fenetre->height() - 1);
    QCOMPARE(etat.width(), 300);

    banc.fenetre->resize(800, 500);
    QTRY_VERIFY(!zone->horizontalScrollBar()->isVisible());
    QCOMPARE(banc.Trouver("zoneClient")->pos(), QPoint(0, 0));
    QCOMPARE(banc.Trouver("stbEtat")->geometry().width(), 800);
  }

  void boites_data() {
    QTest::addColumn<BoiteMessage::Genre>("genre");
    QTest::addColumn<QMessageBox::Icon>("icone");
    QTest::newRow("compte rendu") << BoiteMessage::Genre::rapport << QMessageBox::NoIcon;
    QTest::newRow("erreur") << BoiteMessage::Genre::erreur << QMessageBox::Critical;
  }

  void boites() {
    QFETCH(BoiteMessage::Genre, genre);
    QWidget parent;
    const QString texte = QStringLiteral("Fichier introuvable.");
    auto boite = BoiteMessage::Construire(genre, texte, &parent);
    QTEST(boite->icon(), "icone");
    QCOMPARE(boite->windowTitle(), QStringLiteral("Morvelle"));
    QCOMPARE(boite->text(), texte);
    QCOMPARE(boite->buttons().size(), 1);
    QCOMPARE(boite->standardButton(boite->buttons().first()), QMessageBox::Ok);
    boite->show();
    QVERIFY(QTest::qWaitForWindowExposed(boite.get()));
    const QPoint ecart = boite->frameGeometry().center() - boite->screen()->availableGeometry().center();
    QVERIFY2(ecart.manhattanLength() <= 24, qPrintable(QStringLiteral("%1, %2").arg(ecart.x()).arg(ecart.y())));
  }

 private:
  static void TFPrincVerifications(BancFenetre& banc) {
    morvelle::TFPrinc& fenetre = *banc.fenetre;
    QCOMPARE(fenetre.windowTitle(), QStringLiteral("Morvelle"));
    QCOMPARE(fenetre.size(), QSize(610, 369));
    QCOMPARE(fenetre.pos(), QPoint(380, 147));
    QVERIFY(fenetre.menuWidget() == nullptr);
    QVERIFY(fenetre.findChildren<QToolBar*>().isEmpty());
    QVERIFY(qobject_cast<QScrollArea*>(fenetre.centralWidget()) != nullptr);
    QCOMPARE(banc.Trouver("zoneClient")->size(), QSize(610, 350));
    auto* stbEtat = banc.Trouver<QStatusBar>("stbEtat");
    QCOMPARE(fenetre.statusBar(), stbEtat);
    QCOMPARE(stbEtat->geometry(), QRect(0, 350, 610, 19));
    QVERIFY(stbEtat->isSizeGripEnabled());
    QCOMPARE(stbEtat->focusPolicy(), Qt::NoFocus);
    QVERIFY(fenetre.windowIcon().availableSizes().contains(QSize(32, 32)));
    QVERIFY(fenetre.acceptDrops());
  }
};

QTEST_MAIN(TestControles)
#include "test_controles.moc"
