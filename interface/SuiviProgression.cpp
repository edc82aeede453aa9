/*
 * Turns a pass's progress reports into a status line text and a bar, redrawn from Noter at most
 * once per 50 ms. Commencer resets the counters and the clock origin, Noter stores each report,
 * and Terminer writes any line still pending before hiding the bar. ligneEnAttente_ links them: it
 * holds while the latest report has been neither shown nor replaced by another status text.
 */
#include "interface/SuiviProgression.h"

#include <QElapsedTimer>
#include <QProgressBar>
#include <QStatusBar>
#include <algorithm>

#include "moteur/texte/Messages.h"

namespace morvelle {

namespace {

constexpr int pasBarre = 1000;

}  // namespace

SuiviProgression::SuiviProgression(QStatusBar* barreEtat, QProgressBar* barre, Horloge horloge)
    : barreEtat_(barreEtat), barre_(barre), horloge_(std::move(horloge)) {
  if (!horloge_) {
    QElapsedTimer depart;
    depart.start();
    // The started timer is copied into the closure, so it outlives this block.
    horloge_ = [depart] { return depart.elapsed(); };
  }
  barre_->setRange(0, pasBarre);
  barre_->hide();
}

void SuiviProgression::Commencer() {
  numLigne_ = 0;
  ligneEnAttente_ = false;
  octetsLus_ = 0;
  octetsTotal_ = 0;
  // With both set to the same instant, a pass shorter than 50 ms never shows the bar.
  debut_ = dernierAffichage_ = horloge_();
}

void SuiviProgression::Noter(long numLigne, std::uint64_t octetsLus, std::uint64_t octetsTotal) {
  numLigne_ = numLigne;
  ligneEnAttente_ = true;
  octetsLus_ = octetsLus;
  octetsTotal_ = octetsTotal;
  // Un appel par bloc lu : l'horloge se lit à chaque fois sans rien coûter.
  const qint64 maintenant = horloge_();
  if (maintenant - dernierAffichage_ < msEntreAffichages) return;
  dernierAffichage_ = maintenant;
  Afficher();
}

void SuiviProgression::Afficher() {
  if (ligneEnAttente_) {
    barreEtat_->showMessage(QString::fromStdString(messages::TexteAvancement(
        numLigne_, octetsLus_, octetsTotal_, std::chrono::milliseconds(horloge_() - debut_))));
    ligneEnAttente_ = false;
  }
  // A zero total leaves the bar as it is and avoids dividing by zero; otherwise 1 byte of 4 gives
  // 0.25, hence step 250.
  if (octetsTotal_ > 0) {
    const double part = std::min(1.0, static_cast<double>(octetsLus_) / static_cast<double>(octetsTotal_));
    barre_->setValue(static_cast<int>(part * pasBarre));
    barre_->show();
  }
}

void SuiviProgression::Terminer() {
  if (ligneEnAttente_) {
    barreEtat_->showMessage(QString::fromStdString(messages::TexteAvancement(
        numLigne_, octetsLus_, octetsTotal_, std::chrono::milliseconds(horloge_() - debut_))));
    ligneEnAttente_ = false;
  }
  barre_->hide();
  barre_->reset();
}

}  // namespace morvelle
