// Une passe du moteur vue de la fenêtre. La passe tourne dans le fil de la fenêtre ; à chaque bloc
// lu, l'avancement est noté et, toutes les quelques dizaines de millisecondes, la boucle
// d'événements est servie : la fenêtre se redessine, mais un filtre posé sur toute l'application
// écarte les clics, les touches, la molette, les raccourcis et les dépôts, sans les remettre à
// plus tard. Seuls Échap et un clic sur le bouton d'arrêt passent : ils arrêtent la passe. Une
// passe qui dure a l'air occupée (curseur d'attente, boutons grisés) ; une passe courte n'en
// change pas l'allure, qui ne ferait que clignoter.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <cstdint>

#include "moteur/passes/Observateur.h"

class QMouseEvent;
class QWidget;

namespace morvelle {

class SuiviProgression;

class ObservateurFenetre : public QObject, public Observateur {
  Q_OBJECT

 public:
  // `occupes` sont grisés quand la passe dure ; un clic sur `arret` l'arrête.
  ObservateurFenetre(QWidget& fenetre, SuiviProgression& suivi, const QList<QWidget*>& occupes, QWidget* arret);
  // Rend la fenêtre si Terminer n'a pas été appelé.
  ~ObservateurFenetre() override;
  ObservateurFenetre(const ObservateurFenetre&) = delete;
  ObservateurFenetre& operator=(const ObservateurFenetre&) = delete;

  void Commencer() override;
  void Avancer(long numLigne, std::uint64_t octetsLus, std::uint64_t octetsTotal) override;
  bool Interrompre() override { return arretDemande_; }

  // Échap, le bouton d'arrêt, la fermeture de la fenêtre.
  void DemanderArret() { arretDemande_ = true; }
  bool arretDemande() const { return arretDemande_; }

  // Fin de la passe, réussie ou non : le dernier avancement montré, les saisies arrivées
  // jusque-là écartées elles aussi, puis la fenêtre rendue telle qu'elle était.
  void Terminer();
  // Entre deux passes d'une même lecture, le temps d'un dialogue : la fenêtre rendue comme par
  // Terminer, puis reprise comme à la construction.
  void Suspendre() { Terminer(); }
  void Reprendre();

  // Au plus ce délai entre deux services de la boucle d'événements : c'est aussi le délai d'un
  // arrêt, à un bloc près.
  static constexpr qint64 msEntreServices = 20;

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  bool SurBoutonArret(QObject* objet, const QMouseEvent& clic) const;
  void Occuper();
  void Rendre();

  QWidget& fenetre_;
  SuiviProgression& suivi_;
  QPointer<QWidget> arret_;
  QList<QPointer<QWidget>> occupes_;
  QList<QPointer<QWidget>> grises_;
  QPointer<QWidget> focusAvant_;
  QElapsedTimer depuisService_;
  bool arretDemande_ = false;
  bool occupee_ = false;
  bool rendue_ = false;
};

}  // namespace morvelle
