// Avancement pendant un parcours : affichage à cadence bornée, boucle d'événements servie,
// dernier numéro de ligne montré à la fin, y compris après un échec.
#include <QApplication>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "interface/SuiviProgression.h"

using morvelle::SuiviProgression;

class TestProgression : public QObject {
  Q_OBJECT

 private:
  // L'horloge du banc n'avance que quand le test le dit : la cadence se vérifie sans dépendre
  // de la vitesse de la machine.
  struct Banc {
    Banc() {
      barreEtat.addPermanentWidget(barre);
      barreEtat.show();
    }
    qint64 temps = 0;
    QStatusBar barreEtat;
    QProgressBar* barre = new QProgressBar;
    SuiviProgression suivi{&barreEtat, barre, [this] { return temps; }};
  };

 private slots:
  // Des lignes pendant une demi-seconde d'horloge, une milliseconde toutes les 200 lignes : un
  // affichage par intervalle seulement, la barre montre la part lue, et les minuteries de la
  // boucle d'événements tournent pendant ce temps.
  void cadenceBornee() {
    Banc banc;
    int nbAffichages = 0;
    connect(&banc.barreEtat, &QStatusBar::messageChanged, this, [&] { ++nbAffichages; });
    int nbMinuteries = 0;
    QTimer minuterie;
    connect(&minuterie, &QTimer::timeout, this, [&] { ++nbMinuteries; });
    minuterie.start(0);

    banc.suivi.Commencer();
    constexpr long nbLignes = 100000;
    int valeurVue = -1;
    for (long ligne = 1; ligne <= nbLignes; ++ligne) {
      if (ligne % 200 == 0) ++banc.temps;
      banc.suivi.NoterLigne(ligne);
      banc.suivi.NoterLecture(500, 1000);
      if (banc.barre->isVisible()) valeurVue = banc.barre->value();
    }

    const qint64 nbIntervalles = banc.temps / SuiviProgression::msEntreAffichages;
    QVERIFY2(nbAffichages >= nbIntervalles - 1 && nbAffichages <= nbIntervalles,
             qPrintable(QString::number(nbAffichages)));
    QVERIFY(nbMinuteries >= 1);
    QCOMPARE(valeurVue, banc.barre->maximum() / 2);
    QVERIFY(banc.barreEtat.currentMessage().startsWith(QStringLiteral("Traitement ligne ")));

    banc.suivi.Terminer();
    QCOMPARE(banc.barreEtat.currentMessage(), QStringLiteral("Traitement ligne %1").arg(nbLignes));
    QVERIFY(!banc.barre->isVisible());
  }

  // Un texte posé après la dernière ligne reste : Terminer ne le remplace pas.
  void texteApresLaDerniereLigne() {
    Banc banc;
    banc.suivi.Commencer();
    banc.suivi.NoterLigne(12);
    banc.barreEtat.showMessage(QStringLiteral("Fin d'analyse des dates"));
    banc.suivi.NoterTexte();
    banc.suivi.Terminer();
    QCOMPARE(banc.barreEtat.currentMessage(), QStringLiteral("Fin d'analyse des dates"));
  }

  // Un parcours court ne montre ni texte intermédiaire ni barre : seule la dernière ligne.
  void parcoursCourt() {
    Banc banc;
    banc.suivi.Commencer();
    for (long ligne = 1; ligne <= 3; ++ligne) banc.suivi.NoterLigne(ligne);
    QCOMPARE(banc.barreEtat.currentMessage(), QString());
    banc.suivi.Terminer();
    QCOMPARE(banc.barreEtat.currentMessage(), QStringLiteral("Traitement ligne 3"));
    QVERIFY(!banc.barre->isVisible());
  }
};

QTEST_MAIN(TestProgression)
#include "test_progression.moc"
