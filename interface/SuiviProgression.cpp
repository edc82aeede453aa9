#include "interface/SuiviProgression.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QStatusBar>
#include <algorithm>

#include "analyse/Messages.h"

namespace morvelle {

namespace {

constexpr int pasBarre = 1000;

}  // namespace

SuiviProgression::SuiviProgression(QStatusBar* barreEtat, QProgressBar* barre, Horloge horloge)
    : barreEtat_(barreEtat), barre_(barre), horloge_(std::move(horloge)) {
  if (!horloge_) {
    QElapsedTimer depart;
    depart.start();
    horloge_ = [depart] { return depart.elapsed(); };
  }
  barre_->setRange(0, pasBarre);
  barre_->hide();
}

void SuiviProgression::Commencer() {
  nbAppels_ = 0;
  numLigne_ = 0;
  ligneEnAttente_ = false;
  octetsLus_ = 0;
  octetsTotal_ = 0;
  dernierAffichage_ = horloge_();
}

void SuiviProgression::Controler() {
  nbAppels_ = 0;
  const qint64 maintenant = horloge_();
  if (maintenant - dernierAffichage_ < msEntreAffichages) return;
  dernierAffichage_ = maintenant;
  Afficher();
  // Les clics et les touches restent en attente jusqu'à la fin du parcours ; seuls le dessin
  // et les événements du système passent.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void SuiviProgression::Afficher() {
  if (ligneEnAttente_) {
    barreEtat_->showMessage(QString::fromStdString(messages::TexteTraitementLigne(numLigne_)));
    ligneEnAttente_ = false;
  }
  if (octetsTotal_ > 0) {
    const double part = std::min(1.0, static_cast<double>(octetsLus_) / static_cast<double>(octetsTotal_));
    barre_->setValue(static_cast<int>(part * pasBarre));
    barre_->show();
  }
}

void SuiviProgression::Terminer() {
  if (ligneEnAttente_) {
    barreEtat_->showMessage(QString::fromStdString(messages::TexteTraitementLigne(numLigne_)));
    ligneEnAttente_ = false;
  }
  barre_->hide();
  barre_->reset();
}

}  // namespace morvelle
