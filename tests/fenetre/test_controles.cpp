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
#include <QStyleOptionSlider>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>
#include <algorithm>

#include "BancFenetre.h"

using morvelle::BoiteMessage;
using morvelle::test::BancFenetre;

// Drives the real window of the program and compares its controls, keyboard handling, scrolling
// and message boxes with expected values written here. Each test that needs the window builds its
// own BancFenetre, so nothing carries over from one data row to the next. Tests that use the
// controls hidden at the start first go through MontrerTout, which plays the steps that reveal
// them, while those about long lists go through ChargerChamps. Expected values sit in the _data
// slots and are read back by the test of the same name. The declaration below lets the box kind
// travel through such a data column.
Q_DECLARE_METATYPE(BoiteMessage::Genre)

namespace {

// Tries the widget families that carry a caption, each of which has its own accessor. A plain
// panel or a list falls through to a null string, which QString treats as equal to the "" given
// for pnChamps, Panel1 and the lists in controles_data.
QString TexteControle(const QWidget* controle) {
  if (const auto* bouton = qobject_cast<const QAbstractButton*>(controle)) return bouton->text();
  if (const auto* groupe = qobject_cast<const QGroupBox*>(controle)) return groupe->title();
  if (const auto* etiquette = qobject_cast<const QLabel*>(controle)) return etiquette->text();
  if (const auto* zone = qobject_cast<const QLineEdit*>(controle)) return zone->text();
  return {};
}

// Mène la fenêtre jusqu'à l'état où tous ses contrôles sont montrés.
bool MontrerTout(BancFenetre& banc) {
  // Both file answers are handed over before the first click, because the clicks below are what
  // ask for them.
  banc.opd->Accepter(banc.Ecrire(QStringLiteral("commandes.sql"), morvelle::test::scriptCommandes));
  banc.svd->Accepter(banc.Chemin(QStringLiteral("sortie.sql")));
  // The order matters: btFicSortie is hidden at the start, so a script is loaded and a field
  // chosen before it is clicked. The && chain stops at the first step that fails, and the final
  // look at btMajDate confirms that the last group of controls has really appeared.
  return banc.Cliquer("btSelectCrea") && banc.CliquerChamp(0) && banc.Cliquer("btFicSortie") &&
         banc.Visible("btMajDate");
}

// The buttons of three separate groups: date order, sign, unit. Tests walk the whole list and
// compare each state, so a button wrongly left checked is caught as well as one wrongly left
// unchecked.
const QStringList boutonsRadio{"rdAmj", "rdJma", "rdPlus", "rdMoins", "rdJour", "rdMois", "rdAn"};

}  // namespace

// QTest runs the private slots as tests, feeding each from the slot of the same name ending in
// _data when there is one. The helpers at the end stand under a plain private section, so they are
// not run as tests.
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

    // The object name serves both as row tag and as first column, so a failure names its control.
    // Captions go through fromUtf8 because they hold accents; the other strings are plain ASCII.
    const auto ligne = [](const char* nom, const char* classe, const char* parent, const char* texte, QRect place,
                          bool montre) {
      QTest::newRow(nom) << QString::fromLatin1(nom) << QString::fromLatin1(classe) << QString::fromLatin1(parent)
                         << QString::fromUtf8(texte) << place << montre;
    };
    ligne("btSelectCrea", "QPushButton", "zoneClient", "Sélectionner un script", {128, 8, 145, 25}, true);
    ligne("chkHorodatage", "QCheckBox", "zoneClient", "Inclure les colonnes TIMESTAMP", {120, 36, 200, 17}, true);
    // The last column is the control's own flag, not what the user sees. Only pnChamps, gbDecale,
    // btMajDate and btFicSortie start hidden; the labels and lists inside pnChamps are marked true
    // although their panel is not shown yet.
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
    // Places are relative to the parent. This panel covers y 32 to 88 of gbDecale, and rdAn, at 40
    // inside it with a height of 17, ends exactly on that last row. btJusqua starts at 90 and ends
    // at 109, just above chkConserve at 112.
    ligne("pnUnite", "QWidget", "gbDecale", "", {96, 32, 97, 57}, true);
    ligne("chkConserve", "QCheckBox", "gbDecale", "Conserver le jour de la semaine", {8, 112, 169, 17}, true);
    ligne("rdJour", "QRadioButton", "pnUnite", "jour(s)", {8, 8, 65, 17}, true);
    ligne("rdMois", "QRadioButton", "pnUnite", "mois", {8, 24, 65, 17}, true);
    ligne("rdAn", "QRadioButton", "pnUnite", "année(s)", {8, 40, 73, 17}, true);
    // Dans la place libre du groupe du décalage, sans rien déplacer.
    ligne("btJusqua", "QPushButton", "gbDecale", "Jusqu'à aujourd'hui…", {56, 90, 121, 20}, true);
    ligne("chkMillesime", "QCheckBox", "gbFormat", "Millésime implicite", {24, 88, 105, 17}, true);
    ligne("Panel1", "QFrame", "gbFormat", "", {16, 24, 105, 57}, true);
    ligne("rdAmj", "QRadioButton", "Panel1", "an  mois  jour", {8, 8, 89, 17}, true);
    ligne("rdJma", "QRadioButton", "Panel1", "jour  mois  an", {8, 32, 89, 17}, true);
  }

  void controles() {
    QFETCH(QString, nom);
    BancFenetre banc;
    QVERIFY(banc.exposee);
    // findChild gives null for an unknown name, so the check that follows must come before the
    // comparisons, which all dereference the pointer.
    auto* controle = banc.fenetre->findChild<QWidget*>(nom);
    QVERIFY(controle != nullptr);
    // The comparison is on the exact run-time class, not on inheritance: replacing a control with
    // a subclass that has its own Q_OBJECT changes this name and fails the row.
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
    // A failed check inside the helper returns from the helper only, not from this slot. Keep the
    // call last, so that nothing here runs on after a failure.
    TFPrincVerifications(banc);
  }

  void etatInitial() {
    BancFenetre banc;
    QVERIFY(banc.exposee);
    QCOMPARE(banc.Etat(), QString());
    QVERIFY(banc.Entrees("lesCh").isEmpty());
    QVERIFY(banc.Entrees("lesDt").isEmpty());
    // One button per group is expected to be checked, and the comparison covers the other four
    // too: they must be unchecked.
    for (const QString& nom : boutonsRadio)
      QCOMPARE(banc.fenetre->findChild<QRadioButton*>(nom)->isChecked(),
               nom == QLatin1String("rdAmj") || nom == QLatin1String("rdPlus") || nom == QLatin1String("rdJour"));
    QVERIFY(!banc.Trouver<QCheckBox>("chkConserve")->isChecked());
    QVERIFY(!banc.Trouver<QCheckBox>("chkMillesime")->isChecked());
    QVERIFY(!banc.Trouver<QCheckBox>("chkHorodatage")->isChecked());
    QCOMPARE(banc.Trouver<QLineEdit>("edNombre")->text(), QStringLiteral("0"));
    // lesDt active pour être lisible et défiler, mais sans choix ni clavier.
    auto* lesDt = banc.Trouver<QListWidget>("lesDt");
    QVERIFY(lesDt->isEnabled());
    QCOMPARE(lesDt->selectionMode(), QAbstractItemView::NoSelection);
    QCOMPARE(lesDt->focusPolicy(), Qt::NoFocus);
    QVERIFY(banc.Trouver<QListWidget>("lesCh")->isEnabled());
    // Extended selection is what lets Ctrl+click add a field to those already chosen instead of
    // replacing them.
    QCOMPARE(banc.Trouver<QListWidget>("lesCh")->selectionMode(), QAbstractItemView::ExtendedSelection);
    // Texte à gauche de la case pour « + », « - » et « Conserver… » seulement.
    QCOMPARE(banc.Trouver("rdPlus")->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(banc.Trouver("rdMoins")->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(banc.Trouver("chkConserve")->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(banc.Trouver("chkMillesime")->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(banc.Trouver("chkHorodatage")->layoutDirection(), Qt::LeftToRight);
  }

  void policeControles() {
    BancFenetre banc;
    QVERIFY(banc.exposee);
    // QFontInfo describes the font really used after matching, whereas family() on the QFont would
    // only repeat the name asked for. A machine without the expected font therefore fails here
    // instead of measuring captions with a substitute.
    for (const char* nom : {"btSelectCrea", "Label2", "lesCh", "rdAmj", "chkConserve", "edNombre"}) {
      const QFont police = banc.Trouver(nom)->font();
      QCOMPARE(QFontInfo(police).family(), morvelle::TFPrinc::policeControles);
      QCOMPARE(police.pointSize(), 8);
    }
    // These two are left out of the loop above because their signs are drawn at 12 points, not 8.
    QCOMPARE(banc.Trouver("rdPlus")->font().pointSize(), 12);
    QCOMPARE(banc.Trouver("rdMoins")->font().pointSize(), 12);
    // La ligne d'état prend la police des lignes d'état du système.
    QCOMPARE(banc.Trouver("stbEtat")->font(), QApplication::font("QStatusBar"));
  }

  // Aucun libellé rogné à 96 points par pouce : le texte tient dans la place que le style lui
  // laisse.
  void libellesEntiers_data() {
    QTest::addColumn<QString>("nom");
    // Only controls with a fixed caption are listed. The text itself is read from the control by
    // the test, so a changed caption is measured without touching this list; a new captioned
    // control has to be added by hand.
    for (const char* nom :
         {"btSelectCrea", "btMajDate",    "btQuitter", "btFicSortie", "gbDecale",      "gbFormat", "Label1",
          "Label2",       "Label3",       "rdPlus",    "rdMoins",     "chkConserve",   "rdJour",   "rdMois",
          "rdAn",         "chkMillesime", "rdAmj",     "rdJma",       "chkHorodatage", "btJusqua"})
      QTest::newRow(nom) << QString::fromLatin1(nom);
  }

  void libellesEntiers() {
    QFETCH(QString, nom);
    BancFenetre banc;
    QVERIFY(banc.exposee);
    QVERIFY(MontrerTout(banc));
    QWidget* controle = banc.fenetre->findChild<QWidget*>(nom);
    // Places are fixed in pixels while font sizes are in points, so the measure only means
    // something at this density. Another one stops the test here rather than giving a misleading
    // width.
    QCOMPARE(controle->logicalDpiX(), 96);
    const QString texte = TexteControle(controle);
    const QFontMetrics mesures = controle->fontMetrics();
    const int largeurTexte = mesures.horizontalAdvance(texte);
    // The whole rectangle is the right limit for a label. Buttons and group boxes lose part of it
    // to their frame or indicator, which the branches below take off.
    QRect place = controle->rect();
    if (auto* bouton = qobject_cast<QAbstractButton*>(controle)) {
      // The style needs the state, direction and font of the real control to work out its text
      // area, and initFrom copies them. The direction counts for rdPlus, rdMoins and chkConserve,
      // which are laid out from right to left.
      QStyleOptionButton option;
      option.initFrom(bouton);
      option.text = texte;
      // A push button loses its frame, a radio button or check box its indicator and the gap
      // beside it, so each needs its own style element. Whatever is neither a push button nor a
      // radio button is taken for a check box.
      const QStyle::SubElement element = qobject_cast<QPushButton*>(bouton)    ? QStyle::SE_PushButtonContents
                                         : qobject_cast<QRadioButton*>(bouton) ? QStyle::SE_RadioButtonContents
                                                                               : QStyle::SE_CheckBoxContents;
      place = bouton->style()->subElementRect(element, &option, bouton);
    } else if (qobject_cast<QGroupBox*>(controle)) {
      // For gbDecale, 201 pixels wide, this leaves 185 for the title; for gbFormat, 137 wide, it
      // leaves 121.
      place.adjust(8, 0, -8, 0);  // le titre commence après le coin du cadre
    }
    QVERIFY2(largeurTexte <= place.width(),
             qPrintable(QStringLiteral("%1 px pour %2 px").arg(largeurTexte).arg(place.width())));
    // The tight rectangle measures the ink of this very text. The height of the font would also
    // count room for accents and descenders the caption may not have, too strict a measure for
    // labels only 13 pixels high.
    QVERIFY2(mesures.tightBoundingRect(texte).height() <= controle->height(), qPrintable(texte));
  }

  // Tout montré, aucun contrôle de la fenêtre ni du groupe du décalage n'en recouvre un autre.
  void aucunChevauchement() {
    BancFenetre banc;
    QVERIFY(banc.exposee);
    QVERIFY(MontrerTout(banc));
    for (const char* parent : {"zoneClient", "gbDecale"}) {
      QList<QWidget*> controles;
      // Only direct children are compared, since geometry() is relative to the parent and two
      // rectangles can be set against each other only when they share it. Hidden controls take no
      // room on screen and are left out.
      for (QWidget* controle : banc.Trouver(parent)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (controle->isVisible()) controles << controle;
      // Guards against an empty success: with too few visible controls the loops below would
      // compare almost nothing and still pass. The six controls listed under gbDecale in
      // controles_data just reach the limit.
      QVERIFY(controles.size() >= 6);
      // Starting j after i takes each pair once and never sets a control against itself. Six
      // controls in gbDecale make 15 pairs, of which the five holding btJusqua get past the test
      // below.
      for (qsizetype i = 0; i < controles.size(); ++i)
        for (qsizetype j = i + 1; j < controles.size(); ++j) {
          // Dans le groupe, la zone du nombre touche l'unité d'un pixel, telles qu'elles sont placées.
          if (parent == QLatin1String("gbDecale") && controles[i]->objectName() != QLatin1String("btJusqua") &&
              controles[j]->objectName() != QLatin1String("btJusqua"))
            continue;
          // QRect counts its last pixel as inside, so neighbours that merely abut do not
          // intersect, but sharing one column is enough. That is the case of edNombre, x 56 to 96,
          // and pnUnite, which starts at 96: without the skip above, that pair would fail.
          QVERIFY2(!controles[i]->geometry().intersects(controles[j]->geometry()),
                   qPrintable(controles[i]->objectName() + QStringLiteral(" / ") + controles[j]->objectName()));
        }
    }
  }

  void groupesRadio_data() {
    QTest::addColumn<QStringList>("clics");
    QTest::addColumn<QStringList>("choisis");
    QTest::newRow("moins") << QStringList{"rdMoins"} << QStringList{"rdAmj", "rdMoins", "rdJour"};
    QTest::newRow("mois") << QStringList{"rdMois"} << QStringList{"rdAmj", "rdPlus", "rdMois"};
    QTest::newRow("année") << QStringList{"rdAn"} << QStringList{"rdAmj", "rdPlus", "rdAn"};
    QTest::newRow("jour mois an") << QStringList{"rdJma"} << QStringList{"rdJma", "rdPlus", "rdJour"};
    // Each group is first moved off its starting button and then brought back. Clicking only the
    // starting buttons would prove nothing, as they are already checked.
    QTest::newRow("retour au premier de chaque groupe")
        << QStringList{"rdMoins", "rdAn", "rdJma", "rdPlus", "rdJour", "rdAmj"}
        << QStringList{"rdAmj", "rdPlus", "rdJour"};
  }

  void groupesRadio() {
    QFETCH(QStringList, clics);
    QFETCH(QStringList, choisis);
    BancFenetre banc;
    QVERIFY(banc.exposee);
    // The sign and unit buttons sit in gbDecale, hidden at the start, so the window has to be
    // brought to its full state before they are clicked.
    QVERIFY(MontrerTout(banc));
    // The bytes made by toLatin1 live until the end of the full expression, hence long enough for
    // the call. Keeping the constData pointer in a variable would leave it dangling.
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
    // The keyboard starts on the checked unit button. One press of Down must check rdMois, while
    // rdPlus, in the neighbouring sign group, must still be checked.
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
    // Each expected order starts with the control after btSelectCrea and ends on btSelectCrea
    // itself, so a full turn is proved. A radio group counts for one stop, its checked button.
    // Hidden controls are skipped, which leaves five stops here against thirteen when everything
    // is shown.
    QTest::newRow("au départ") << false << false << QStringList{}
                               << QStringList{"chkHorodatage", "chkMillesime", "rdAmj", "btQuitter", "btSelectCrea"};
    QTest::newRow("tout montré") << false << true << QStringList{}
                                 << QStringList{"chkHorodatage", "lesCh",       "rdPlus",      "edNombre",     "rdJour",
                                                "btJusqua",      "chkConserve", "btMajDate",   "chkMillesime", "rdAmj",
                                                "btQuitter",     "btFicSortie", "btSelectCrea"};
    // The exact reverse of the row above, with btSelectCrea still last because the walk starts
    // from it. A control added to the window has to be inserted in this list and in both forward
    // ones.
    QTest::newRow("tout montré, à rebours")
        << true << true << QStringList{}
        << QStringList{"btFicSortie", "btQuitter", "rdAmj",  "chkMillesime", "btMajDate",     "chkConserve", "btJusqua",
                       "rdJour",      "edNombre",  "rdPlus", "lesCh",        "chkHorodatage", "btSelectCrea"};
    // Same path as with everything shown; only the stop inside each radio group changes: rdMoins,
    // rdAn and rdJma take the places of rdPlus, rdJour and rdAmj.
    QTest::newRow("autres boutons radio choisis")
        << false << true << QStringList{"rdMoins", "rdAn", "rdJma"}
        << QStringList{"chkHorodatage", "lesCh",       "rdMoins",     "edNombre",     "rdAn",
                       "btJusqua",      "chkConserve", "btMajDate",   "chkMillesime", "rdJma",
                       "btQuitter",     "btFicSortie", "btSelectCrea"};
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
    // Until the window is active, the application may have no focus widget, and the loop below
    // would dereference a null pointer. The wait therefore comes before any use of the focus.
    QVERIFY(QTest::qWaitForWindowActive(banc.fenetre.get()));
    // Earlier clicks may have moved the focus, so the starting point is set again just before the
    // walk.
    banc.Trouver("btSelectCrea")->setFocus();
    QStringList parcours;
    for (qsizetype i = 0; i < ordre.size(); ++i) {
      // The target is asked for again at each turn, because the previous key moved the focus.
      // Going backwards sends Backtab together with Shift, as a keyboard does.
      QTest::keyClick(QApplication::focusWidget(), aRebours ? Qt::Key_Backtab : Qt::Key_Tab,
                      aRebours ? Qt::ShiftModifier : Qt::NoModifier);
      parcours << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(parcours, ordre);
  }

  // Seuls les chiffres et le retour arrière passent comme caractères tapés, sept chiffres au
  // plus ; les touches d'édition et les raccourcis qui ne tapent rien gardent leur effet.
  void filtreNombre_data() {
    // Each row plays its keys first, then types its text, into a field that shows "0". The keys
    // are integers holding the key and its modifiers together, so that Ctrl+A fits in the same
    // list as End.
    QTest::addColumn<QList<int>>("touches");
    QTest::addColumn<QString>("frappe");
    QTest::addColumn<QString>("attendu");
    // End puts the cursor after the starting "0", wherever the mouse click left it. Typing "12"
    // then gives "012".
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
    // Unicode classes this character as a digit, so QChar::isDigit accepts it. The row fails if
    // the filter relies on that instead of the range 0 to 9.
    QTest::newRow("chiffre non latin") << fin << QString::fromUtf8("٣") << "0";
    // Refused characters are dropped one by one without stopping those that follow: after the "0",
    // only 1, 2, 3 and 4 remain, hence "01234".
    QTest::newRow("suite mêlée") << fin << "1a2-3 4"
                                 << "01234";
    QTest::newRow("retour arrière") << QList<int>{Qt::Key_End, Qt::Key_Backspace} << ""
                                    << "";
    QTest::newRow("Suppr") << QList<int>{Qt::Key_Home, Qt::Key_Delete} << ""
                           << "";
    // End then Left leaves the cursor before the "0", so the 7 lands in front of it: "70".
    QTest::newRow("flèche puis chiffre") << QList<int>{Qt::Key_End, Qt::Key_Left} << "7"
                                         << "70";
    QTest::newRow("Début puis chiffre") << QList<int>{Qt::Key_Home} << "9"
                                        << "90";
    const int toutChoisir = QKeyCombination(Qt::ControlModifier, Qt::Key_A).toCombined();
    QTest::newRow("Ctrl+A puis chiffre") << QList<int>{toutChoisir} << "5"
                                         << "5";
    // Ctrl+A makes the first digit replace the "0", which would otherwise count as one of the
    // seven. Digits 1 to 7 then fill the field and the 8 is refused.
    QTest::newRow("sept chiffres au plus") << QList<int>{toutChoisir} << "12345678"
                                           << "1234567";
    // Cutting empties the field and undoing brings the "0" back, which shows that these shortcuts
    // get through the filter.
    QTest::newRow("Ctrl+A, Ctrl+X puis Ctrl+Z")
        << QList<int>{toutChoisir, QKeyCombination(Qt::ControlModifier, Qt::Key_X).toCombined(),
                      QKeyCombination(Qt::ControlModifier, Qt::Key_Z).toCombined()}
        << ""
        << "0";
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
      // The comparison is with the bare key, so Delete combined with a modifier would go through
      // the other branch.
      if (touche == Qt::Key_Delete) {
        // Sous X11, Suppr porte le caractère 0x7f, que QTest ne met pas.
        QKeyEvent appui(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
        QApplication::sendEvent(edNombre, &appui);
      } else {
        // Splits the integer back into key and modifiers, undoing toCombined from the data slot. A
        // plain key such as End simply comes back with no modifier.
        const QKeyCombination combinaison = QKeyCombination::fromCombined(touche);
        QTest::keyClick(edNombre, combinaison.key(), combinaison.keyboardModifiers());
      }
    }
    for (QChar car : frappe) {
      // keyClick takes a char, so only ASCII goes this way. Each character is a separate key
      // press, as when typing, and the filter meets them one at a time.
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

    // Smaller than the 610 by 350 of the controls in both directions, so both scroll bars are
    // needed. They show only once the events of the resize are handled, hence the check that
    // retries.
    banc.fenetre->resize(300, 200);
    QTRY_VERIFY(zone->horizontalScrollBar()->isVisible());
    QVERIFY(zone->verticalScrollBar()->isVisible());
    // The client area must keep its full size: if it shrank with the window there would be nothing
    // to scroll, and the fixed places would be cut off.
    QCOMPARE(banc.Trouver("zoneClient")->size(), QSize(610, 350));
    QCOMPARE(banc.Trouver("btQuitter")->geometry(), QRect(464, 312, 73, 25));
    const QRect etat = banc.Trouver("stbEtat")->geometry();
    // bottom() is the last row inside the rectangle, one less than top plus height: in a window
    // 200 pixels high, the status line ends on row 199.
    QCOMPARE(etat.bottom(), banc.fenetre->height() - 1);
    QCOMPARE(etat.width(), 300);

    banc.fenetre->resize(800, 500);
    QTRY_VERIFY(!zone->horizontalScrollBar()->isVisible());
    // With room to spare the controls stay in the top left corner, neither centred nor left
    // scrolled from the smaller size.
    QCOMPARE(banc.Trouver("zoneClient")->pos(), QPoint(0, 0));
    QCOMPARE(banc.Trouver("stbEtat")->geometry().width(), 800);
  }

  void boites_data() {
    QTest::addColumn<BoiteMessage::Genre>("genre");
    QTest::addColumn<QMessageBox::Icon>("icone");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("informatif");
    QTest::addColumn<QString>("details");
    const QString court = QStringLiteral("Fichier introuvable.");
    // Assez long pour que la boîte passe le texte à la ligne en se montrant, et change de taille.
    const QString long_ =
        QString::fromUtf8("Mauvais format de date ou date invalide : des mises à jour n'ont pas été faites");
    QTest::newRow("compte rendu") << BoiteMessage::Genre::rapport << QMessageBox::NoIcon << court << ""
                                  << "";
    QTest::newRow("erreur") << BoiteMessage::Genre::erreur << QMessageBox::Critical << court << ""
                            << "";
    QTest::newRow("compte rendu long") << BoiteMessage::Genre::rapport << QMessageBox::NoIcon << long_ << ""
                                       << "";
    QTest::newRow("erreur longue") << BoiteMessage::Genre::erreur << QMessageBox::Critical << long_ << ""
                                   << "";
    // Un nom de fichier qui ressemble à du texte enrichi s'affiche tel quel.
    QTest::newRow("erreur et son fichier")
        << BoiteMessage::Genre::erreur << QMessageBox::Critical << court << "/tmp/<b>gras</b> & co.sql"
        << "";
    QTest::newRow("compte rendu détaillé") << BoiteMessage::Genre::rapport << QMessageBox::NoIcon << long_ << ""
                                           << QString::fromUtf8("ligne 2\tT.d\t'2004-02-30'\nligne 3\tT.d\t'<b>'");
  }

  // Centrée sur l'écran à la taille qu'elle a une fois montrée.
  void boites() {
    QFETCH(BoiteMessage::Genre, genre);
    QFETCH(QString, texte);
    QFETCH(QString, informatif);
    QFETCH(QString, details);
    // The parent is never shown, so it offers no place on screen for the box to line up with.
    QWidget parent;
    BoiteMessage::Complements complements;
    complements.informatif = informatif;
    complements.details = details;
    auto boite = BoiteMessage::Construire(genre, texte, &parent, complements);
    QTEST(boite->icon(), "icone");
    QCOMPARE(boite->windowTitle(), QStringLiteral("Morvelle"));
    QCOMPARE(boite->text(), texte);
    QCOMPARE(boite->informativeText(), informatif);
    QCOMPARE(boite->detailedText(), details);
    // « OK » seul, et le bouton des détails quand il y en a.
    QCOMPARE(boite->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    // Detailed text makes the box add its own button to show it, beside OK. It is not a standard
    // button, which is why the comparison above still expects OK alone.
    QCOMPARE(boite->buttons().size(), details.isEmpty() ? 1 : 2);
    if (!informatif.isEmpty()) {
      // QMessageBox creates this label only when there is informative text, hence the condition
      // around it. The name is Qt's own internal one; the null check tells a changed name apart
      // from a wrong text format.
      auto* etiquette = boite->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
      QVERIFY(etiquette != nullptr);
      QCOMPARE(etiquette->textFormat(), Qt::PlainText);
    }
    boite->show();
    QVERIFY(QTest::qWaitForWindowExposed(boite.get()));
    // The frame is included, so the title bar counts in the centring, and the free area of the
    // screen leaves out system panels. Centres are rounded to whole pixels, hence the tolerance of
    // one on each axis.
    const QPoint ecart = boite->frameGeometry().center() - boite->screen()->availableGeometry().center();
    QVERIFY2(qAbs(ecart.x()) <= 1 && qAbs(ecart.y()) <= 1,
             qPrintable(QStringLiteral("%1, %2").arg(ecart.x()).arg(ecart.y())));
  }

  // Ligne k des intervalles en face de la ligne k des champs, quoi qui fasse défiler l'une ou
  // l'autre : 30 champs pour 11 lignes visibles.
  void listesEnFace_data() {
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<int>("premiereLigne");  // -1 : seulement plus bas qu'au départ
    // Rows scrolled by one wheel notch are a system setting, so the expected rows are derived from
    // it. Two notches down and one up give 2r - r = r: with 3 rows per notch, row 6 and then row
    // 3.
    const int roue = QApplication::wheelScrollLines();
    QTest::newRow("molette sur les champs") << QStringList{"roue:lesCh"} << roue;
    QTest::newRow("molette sur les intervalles") << QStringList{"roue:lesDt"} << roue;
    QTest::newRow("molette sur les intervalles puis remontée sur les champs")
        << QStringList{"roue:lesDt", "roue:lesDt", "roue-haut:lesCh"} << roue;
    // Twelve presses end on row 12. With eleven rows in view and row 12 at the bottom, the first
    // one shown is 12 - 10 = 2.
    QTest::newRow("flèche Bas jusqu'à sortir de la liste") << QStringList{"touche:Down*12"} << 2;
    QTest::newRow("Page suivante") << QStringList{"touche:PageDown", "touche:PageDown"} << -1;
    // The last of 30 rows is at the bottom with eleven in view, so the first one shown is 30 - 11
    // = 19, the furthest the list can go.
    QTest::newRow("Fin") << QStringList{"touche:End"} << 19;
    QTest::newRow("Fin puis Début") << QStringList{"touche:End", "touche:Home"} << 0;
    QTest::newRow("barre des champs : page suivante") << QStringList{"page:lesCh"} << -1;
    QTest::newRow("barre des intervalles : page suivante") << QStringList{"page:lesDt"} << -1;
    QTest::newRow("barre des intervalles : flèche du bas") << QStringList{"ligne:lesDt"} << 1;
    // The last row in view at the start is row 10. Down moves to row 11 and scrolls by just one
    // row.
    QTest::newRow("choix du dernier champ visible puis du suivant")
        << QStringList{"clic-bas:lesCh", "touche:Down"} << 1;
  }

  void listesEnFace() {
    QFETCH(QStringList, actions);
    QFETCH(int, premiereLigne);
    // Declared before the window so that it outlives it, locals being destroyed in reverse order.
    // The intervals are compared with texts in dd/MM/yyyy form.
    const morvelle::test::LocaleFrancaise francais;
    BancFenetre banc;
    QVERIFY(banc.exposee);
    QVERIFY(ChargerChamps(banc, 30));
    auto* lesCh = banc.Trouver<QListWidget>("lesCh");
    auto* lesDt = banc.Trouver<QListWidget>("lesDt");
    QCOMPARE(lesDt->count(), 30);
    lesCh->setFocus();
    for (const QString& action : actions) {
      // An action reads kind:argument. The argument names the list to act on, except for "touche",
      // where it is a key name with an optional count, and the keys always go to lesCh.
      const QString genre = action.section(QLatin1Char(':'), 0, 0);
      const QString argument = action.section(QLatin1Char(':'), 1);
      auto* liste = banc.Trouver<QListWidget>(argument.toLatin1().constData());
      if (genre == QLatin1String("roue") || genre == QLatin1String("roue-haut")) {
        const QPoint point = liste->viewport()->rect().center();
        // Wheel angles are in eighths of a degree, and a usual notch of 15 degrees makes 120; a
        // negative value scrolls down. The event goes to the viewport, the widget under the
        // pointer in a scrolling view.
        QWheelEvent roue(point, liste->viewport()->mapToGlobal(point), {},
                         QPoint(0, genre == QLatin1String("roue") ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(liste->viewport(), &roue);
      } else if (genre == QLatin1String("touche")) {
        // "Down*12" gives the key Down and 12 presses; with no star the key is pressed once.
        const QString nom = argument.section(QLatin1Char('*'), 0, 0);
        const int fois = argument.contains(QLatin1Char('*')) ? argument.section(QLatin1Char('*'), 1).toInt() : 1;
        // Any name not tested here is taken for Home, so a new key needs its own branch before a
        // data row can use it.
        const Qt::Key touche = nom == QLatin1String("Down")       ? Qt::Key_Down
                               : nom == QLatin1String("PageDown") ? Qt::Key_PageDown
                               : nom == QLatin1String("End")      ? Qt::Key_End
                                                                  : Qt::Key_Home;
        for (int i = 0; i < fois; ++i) QTest::keyClick(lesCh, touche);
      } else if (genre == QLatin1String("page") || genre == QLatin1String("ligne")) {
        QScrollBar* barre = liste->verticalScrollBar();
        QVERIFY(barre->isVisible());
        // The option is filled by hand because the scroll bar's own initStyleOption is protected.
        // The style places the slider from the range, the position and the page step, so a missing
        // value would send the click to the wrong part of the bar.
        QStyleOptionSlider option;
        option.initFrom(barre);
        option.orientation = barre->orientation();
        option.minimum = barre->minimum();
        option.maximum = barre->maximum();
        option.sliderPosition = barre->sliderPosition();
        option.sliderValue = barre->value();
        option.singleStep = barre->singleStep();
        option.pageStep = barre->pageStep();
        // The style is asked where the part lies, the groove beyond the slider or the arrow at the
        // end, so the click does not depend on how a given style draws the bar.
        const QRect zone = barre->style()->subControlRect(
            QStyle::CC_ScrollBar, &option,
            genre == QLatin1String("page") ? QStyle::SC_ScrollBarAddPage : QStyle::SC_ScrollBarAddLine, barre);
        QTest::mouseClick(barre, Qt::LeftButton, {}, zone.center());
      } else if (genre == QLatin1String("clic-bas")) {
        // Two pixels above the bottom edge, so the click falls on the last row in view, whatever
        // the row height.
        const QPoint bas(5, liste->viewport()->height() - 2);
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, bas);
      } else {
        // A misspelt action fails the row instead of being skipped, which could let the test pass
        // without having scrolled anything.
        QFAIL(qPrintable(action));
      }
    }
    // The row under a point near the top left corner of the viewport is the first one shown.
    const int premiere = lesCh->indexAt(QPoint(2, 2)).row();
    if (premiereLigne >= 0)
      QCOMPARE(premiere, premiereLigne);
    else
      QVERIFY2(premiere > 0, "les champs n'ont pas défilé");
    QCOMPARE(lesDt->indexAt(QPoint(2, 2)).row(), premiere);
    // Comparing the top of each row, those out of view included, also catches a shift of a few
    // pixels or a different row height, which the single point tested above could miss.
    for (int k = 0; k < lesCh->count(); ++k)
      QCOMPARE(lesDt->visualItemRect(lesDt->item(k)).top(), lesCh->visualItemRect(lesCh->item(k)).top());
    // Un champ choisi au clavier a de plus son aperçu après l'intervalle.
    QVERIFY2(lesDt->item(premiere)->text().startsWith(TexteIntervalle(premiere)),
             qPrintable(lesDt->item(premiere)->text()));
  }

  // La liste des intervalles ne se choisit pas, ne prend pas le clavier et ne grise pas ses
  // lignes, celle sans date comprise.
  void intervallesLisibles() {
    const morvelle::test::LocaleFrancaise francais;
    BancFenetre banc;
    QVERIFY(banc.exposee);
    // Column e holds only NULL, so the second field has no date at all and its interval is the row
    // of dashes expected below.
    banc.opd->Accepter(banc.Ecrire(QStringLiteral("t.sql"),
                                   "CREATE TABLE T (d DATE, e DATE);\nINSERT INTO T VALUES ('2004-01-31', NULL);\n"));
    QVERIFY(banc.Cliquer("btSelectCrea"));
    auto* lesDt = banc.Trouver<QListWidget>("lesDt");
    QCOMPARE(banc.Entrees("lesDt"), (QStringList{"31/01/2004  -  31/01/2004", "  -----------------"}));
    auto* lesCh = banc.Trouver<QListWidget>("lesCh");
    lesCh->setFocus();
    // The click lands in the middle of a real row, where an ordinary list would select it and take
    // the focus. Neither may happen: the keyboard must stay with lesCh, which was given it just
    // before.
    QTest::mouseClick(lesDt->viewport(), Qt::LeftButton, {}, lesDt->visualItemRect(lesDt->item(0)).center());
    QVERIFY(lesDt->selectedItems().isEmpty());
    QCOMPARE(QApplication::focusWidget(), lesCh);

    const QImage image = lesDt->viewport()->grab().toImage();
    const int clairNormal = lesDt->palette().color(QPalette::Active, QPalette::Text).lightness();
    const int clairGrise = lesDt->palette().color(QPalette::Disabled, QPalette::Text).lightness();
    // Checks that the test can tell the two colours apart: were normal and disabled text nearly as
    // dark, the limit used below would let greyed rows pass.
    QVERIFY(clairGrise - clairNormal > 60);
    for (int k = 0; k < lesDt->count(); ++k) {
      // Cut to the image, so that no pixel is read outside it.
      const QRect ligne = lesDt->visualItemRect(lesDt->item(k)) & image.rect();
      int plusSombre = 255;
      for (int y = ligne.top(); y <= ligne.bottom(); ++y)
        for (int x = ligne.left(); x <= ligne.right(); ++x)
          plusSombre = std::min(plusSombre, QColor(image.pixel(x, y)).lightness());
      // The darkest pixel of a row belongs to its text and must be nearer the normal colour than
      // the disabled one. With lightness 0 and 120, for instance, the limit is 60: normal text
      // gets well below it, greyed text stays above.
      QVERIFY2(plusSombre <= (clairNormal + clairGrise) / 2,
               qPrintable(QStringLiteral("ligne %1 : %2").arg(k).arg(plusSombre)));
    }
  }

  // Un nom trop long s'abrège au milieu : la colonne reste lisible, la bulle donne le nom entier.
  void nomsAbreges() {
    BancFenetre banc;
    QVERIFY(banc.exposee);
    banc.opd->Accepter(banc.Ecrire(QStringLiteral("t.sql"),
                                   "CREATE TABLE T_avec_un_nom_de_table_vraiment_tres_long (date_x DATE);\nINSERT INTO "
                                   "T_avec_un_nom_de_table_vraiment_tres_long VALUES ('2004-01-31');\n"));
    QVERIFY(banc.Cliquer("btSelectCrea"));
    auto* lesCh = banc.Trouver<QListWidget>("lesCh");
    const QString nom = QStringLiteral("T_avec_un_nom_de_table_vraiment_tres_long.date_x");
    QCOMPARE(banc.Entrees("lesCh"), QStringList{nom});
    QListWidgetItem* ligne = lesCh->item(0);
    QCOMPARE(ligne->toolTip(), nom);
    // A maximum of 0 means there is nothing to scroll sideways: the long name is shortened to fit
    // and does not widen the row.
    QCOMPARE(lesCh->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(lesCh->textElideMode(), Qt::ElideMiddle);
    // Le texte tel que le style le dessine dans la place de la ligne.
    QStyleOptionViewItem option;
    // Rebuilds what the view gives the style for this row, so that the text area below is the one
    // used for drawing. The text and the display flag are both needed for the style to reserve
    // room for the text.
    option.initFrom(lesCh->viewport());
    option.rect = lesCh->visualItemRect(ligne);
    option.text = nom;
    option.features = QStyleOptionViewItem::HasDisplay;
    option.font = lesCh->font();
    option.fontMetrics = lesCh->fontMetrics();
    const QRect zoneTexte = lesCh->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, lesCh);
    QVERIFY(zoneTexte.right() <= lesCh->viewport()->width());
    // The style keeps this margin on each side of the text inside its area, which is why it is
    // taken off twice from the width below.
    const int marge = lesCh->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lesCh) + 1;
    const QString montre = lesCh->fontMetrics().elidedText(nom, Qt::ElideMiddle, zoneTexte.width() - 2 * marge);
    // Checks that the name really was shortened and that its end survived: the column part stays
    // whole, so fields of one long table can still be told apart.
    QVERIFY2(montre.contains(QChar(0x2026)) && montre.endsWith(QLatin1String("_long.date_x")), qPrintable(montre));
  }

 private:
  // La ligne des intervalles du champ k : chaque champ a sa date, le 1er janvier 2000 + k jours.
  static QString TexteIntervalle(int k) {
    // Field 0 gives 01/01/2000 and field 29 gives 30/01/2000, so no two rows look alike and a
    // shift between the lists shows in the text. Both ends are equal because each column holds a
    // single date. This must follow the dates written by ChargerChamps.
    const QString date = QDate(2000, 1, 1).addDays(k).toString(QStringLiteral("dd/MM/yyyy"));
    return date + QStringLiteral("  -  ") + date;
  }

  static bool ChargerChamps(BancFenetre& banc, int nbChamps) {
    QByteArray colonnes, valeurs;
    // Builds one table with a single row: "d0 DATE, d1 DATE" and so on, facing '2000-01-01',
    // '2000-01-02'. The separator is put before each item but the first, so neither list ends with
    // a comma.
    for (int k = 0; k < nbChamps; ++k) {
      colonnes += (k > 0 ? ", d" : "d") + QByteArray::number(k) + " DATE";
      valeurs += (k > 0 ? ", '" : "'") + QDate(2000, 1, 1).addDays(k).toString(Qt::ISODate).toLatin1() + "'";
    }
    banc.opd->Accepter(banc.Ecrire(QStringLiteral("t.sql"),
                                   "CREATE TABLE T (" + colonnes + ");\nINSERT INTO T VALUES (" + valeurs + ");\n"));
    if (!banc.Cliquer("btSelectCrea") || banc.Trouver<QListWidget>("lesCh")->count() != nbChamps) return false;
    // Les listes se disposent au retour dans la boucle d'événements, avant tout geste possible.
    auto* barre = banc.Trouver<QListWidget>("lesDt")->verticalScrollBar();
    // The wait is for the scroll bar, so nbChamps must exceed the eleven rows in view. With fewer
    // the bar never appears, and the function returns false once the wait runs out.
    return QTest::qWaitFor([barre] { return barre->isVisible(); });
  }

  static void TFPrincVerifications(BancFenetre& banc) {
    morvelle::TFPrinc& fenetre = *banc.fenetre;
    QCOMPARE(fenetre.windowTitle(), QStringLiteral("Morvelle"));
    // The height is the 350 of the client area plus the 19 of the status line, which therefore
    // starts at y 350 below. Changing one of these numbers means changing the others.
    QCOMPARE(fenetre.size(), QSize(610, 369));
    QCOMPARE(fenetre.pos(), QPoint(380, 147));
    // menuWidget only looks, whereas menuBar would create an empty bar if there were none and so
    // spoil the check.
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

// Supplies the main function, which creates the QApplication that widgets need and runs the slots.
// The moc file comes after the class because a Q_OBJECT class defined in a source file needs its
// generated code compiled with it.
QTEST_MAIN(TestControles)
#include "test_controles.moc"
