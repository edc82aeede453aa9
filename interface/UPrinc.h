// La fenêtre principale : ses contrôles, son déroulement, et ce que le moteur voit d'elle.
#pragma once

#include <QMainWindow>
#include <QString>
#include <memory>
#include <vector>

#include "analyse/InterfaceFenetre.h"
#include "insertions/Moteur.h"
#include "interface/DialogueFichier.h"
#include "interface/SuiviProgression.h"

class QCheckBox;
class QFrame;
class QKeyEvent;
class QMimeData;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QStatusBar;

namespace morvelle {

class TFPrinc : public QMainWindow, private InterfaceFenetre {
  Q_OBJECT

 public:
  // Avec les vrais dialogues de fichiers.
  explicit TFPrinc(QWidget* parent = nullptr);
  // Les tests y mettent leurs doublures.
  TFPrinc(std::unique_ptr<DialogueFichier> opd, std::unique_ptr<DialogueFichier> svd, QWidget* parent = nullptr);
  ~TFPrinc() override;

  // Ce que fait « Sélectionner un script » quand ce nom est choisi (nom relatif lu depuis le
  // dossier courant) ; sert au script donné au lancement du programme.
  void OuvrirScript(const QString& nom);

  // Police des contrôles, à la place de « MS Sans Serif » ; rdPlus et rdMoins en 12 points.
  static const QString policeControles;

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void dragEnterEvent(QDragEnterEvent* evenement) override;
  void dropEvent(QDropEvent* evenement) override;
  void closeEvent(QCloseEvent* evenement) override;
  bool focusNextPrevChild(bool suivant) override;

 private:
  void CreerControles();
  void FixerOrdreTabulation();
  void RelierEvenements();

  // Gestionnaires d'événements.
  void btQuitterClick();
  void lesChClick();
  void btSelectCreaClick();
  void btFicSortieClick();
  void edNombreKeyPress(QChar& car);
  void btMajDateClick();

  // Filtre de la zone du nombre : vrai quand l'événement s'arrête là.
  bool FiltrerToucheNombre(const QKeyEvent& touche);
  bool FiltrerDepotNombre(QDropEvent& depot);
  bool ScriptDeposable(const QMimeData& donnees) const;

  // Déroulement.
  void AnalyserScript();
  void ChoisirScriptInserts();
  // Exécute une étape de gestionnaire : aucune exception ne ressort vers la boucle d'événements,
  // un échec s'affiche dans la boîte d'erreur et laisse la fenêtre où il l'a trouvée.
  template <typename Etapes>
  void Executer(Etapes&& etapes);
  template <typename Appel>
  auto AppelerMoteur(Appel&& appel);
  void MontrerErreur(const QString& message);

  // Opérations d'état.
  void AfficherSelectionCrea();
  void AfficherFinAnalyseScript();
  void AfficherSelectionInserts();
  void AfficherFinAnalyseDates();
  void AfficherSaisieSortie();
  void AfficherFichierSortie();
  void AfficherFinTraitement();
  void FixerEtat(const QString& texte);
  void FixerTitre();

  // Ce que le moteur voit de la fenêtre.
  void AfficherEtat(std::string_view texte) override;
  void AfficherLigne(long numLigne) override { suivi_->NoterLigne(numLigne); }
  void AvancerLecture(std::uint64_t octetsLus, std::uint64_t octetsTotal) override {
    suivi_->NoterLecture(octetsLus, octetsTotal);
  }
  void ViderChamps() override;
  void AjouterChamp(std::string_view entree) override;
  bool ChampSelectionne(std::size_t position) const override;
  void ViderIntervalles() override;
  void AjouterIntervalle(const std::optional<Intervalle>& intervalle) override;
  ParamDates LireParamDates() const override;
  std::string TexteNombre() const override;
  void FixerTexteNombre(std::string_view texte) override;

  // Contrôles.
  std::unique_ptr<DialogueFichier> opd;
  QPushButton* btQuitter = nullptr;
  QListWidget* lesCh = nullptr;
  QPushButton* btMajDate = nullptr;
  QRadioButton* rdAmj = nullptr;
  QRadioButton* rdJma = nullptr;
  QGroupBox* gbFormat = nullptr;
  QRadioButton* rdPlus = nullptr;
  QRadioButton* rdMoins = nullptr;
  QLineEdit* edNombre = nullptr;
  QRadioButton* rdJour = nullptr;
  QRadioButton* rdMois = nullptr;
  QRadioButton* rdAn = nullptr;
  QGroupBox* gbDecale = nullptr;
  QWidget* pnUnite = nullptr;
  QCheckBox* chkConserve = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  std::unique_ptr<DialogueFichier> svd;
  QStatusBar* stbEtat = nullptr;
  QWidget* pnChamps = nullptr;
  QPushButton* btSelectCrea = nullptr;
  QListWidget* lesDt = nullptr;
  QLabel* Label3 = nullptr;
  QPushButton* btFicSortie = nullptr;
  QCheckBox* chkMillesime = nullptr;
  QFrame* Panel1 = nullptr;

  QScrollArea* zoneDefilement_ = nullptr;
  QWidget* zoneClient_ = nullptr;
  QProgressBar* barreLecture_ = nullptr;
  std::unique_ptr<SuiviProgression> suivi_;
  std::vector<QWidget*> ordreTabulation_;

  Moteur moteur_;
  // Nom du script choisi par « Sélectionner un script », une fois ses dates lues ; vide avant.
  QString scriptCharge_;
  bool enAnalyse = true;
  // Vrai pendant un gestionnaire : un dépôt ou une fermeture venus pendant un parcours attendent
  // sa fin.
  bool enTraitement_ = false;
  bool fermetureDemandee_ = false;
};

}  // namespace morvelle
