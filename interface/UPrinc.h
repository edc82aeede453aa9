// La fenêtre principale : ses contrôles, son déroulement, et ce que le moteur voit d'elle.
#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "interface/DialogueFichier.h"
#include "interface/SuiviProgression.h"
#include "moteur/passes/Moteur.h"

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

class ObservateurFenetre;

class TFPrinc : public QMainWindow {
  Q_OBJECT

 public:
  // Avec les vrais dialogues de fichiers.
  explicit TFPrinc(QWidget* parent = nullptr);
  // Les tests y mettent leurs doublures.
  TFPrinc(std::unique_ptr<DialogueFichier> opd, std::unique_ptr<DialogueFichier> svd, QWidget* parent = nullptr);
  ~TFPrinc() override;

  // Ce que fait « Sélectionner un script » quand ce nom est choisi (nom relatif lu depuis le
  // dossier courant) ; sert au script donné au lancement du programme. Un dossier d'export est
  // lu tout entier, et la mise à jour écrit alors un dossier.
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

  // Dossier d'export lu à la place d'un script : ses réglages de lecture et ses champs, que la
  // mise à jour retrouve.
  struct Dossier {
    ReglagesAnalyse analyse;
    std::vector<std::string> champs;
  };

  // Ce que la fenêtre montre d'elle-même et du moteur, pris avant chaque gestionnaire : un
  // abandon, un échec ou un arrêt l'y ramènent.
  struct Instantane {
    struct Champ {
      QString texte;
      bool choisi = false;
    };
    std::vector<Champ> champs;
    int ligneCourante = -1;
    int defilement = 0;
    QStringList intervalles;
    bool pnChamps = false;
    bool btFicSortie = false;
    bool btMajDate = false;
    bool gbDecale = false;
    QString etat;
    QString scriptCharge;
    QString scriptInserts;
    Moteur moteur;
    std::optional<Dossier> dossier;
  };
  Instantane Photographier() const;
  void Restaurer(const Instantane& instantane);

  // Déroulement.
  void LireScript(const QString& creation);
  void LireDossier(const QString& dossier);
  void AbandonnerOuverture();
  // Exécute une étape de gestionnaire : aucune exception ne ressort vers la boucle d'événements.
  // Un échec s'affiche dans la boîte d'erreur, un arrêt dans la ligne d'état ; l'un et l'autre
  // ramènent la fenêtre où le gestionnaire l'a trouvée.
  template <typename Etapes>
  void Executer(Etapes&& etapes);
  // Une passe du moteur sur `fichier` (nommé dans la boîte d'erreur quand il ne se lit pas ; vide
  // pour une mise à jour, qui touche deux fichiers).
  template <typename Appel>
  auto AppelerMoteur(const QString& fichier, Appel&& appel);
  void MontrerErreur(const QString& message, const QString& fichier);

  // Opérations d'état.
  void AfficherSelectionCrea();
  void AfficherFinAnalyseScript();
  void AfficherSelectionInserts();
  void AfficherFinAnalyseDates();
  void AfficherSaisieSortie();
  void AfficherFichierSortie();
  void AfficherFinTraitement(const RapportPasse& rapport, const std::vector<std::string>& champs);
  void FixerEtat(const QString& texte);
  void FixerTitre();

  // Listes et réglages, entre les contrôles et le moteur.
  void ViderChamps();
  void RemplirChamps(const std::vector<QString>& entrees);
  void RemplirIntervalles(const QStringList& textes);
  void MontrerIntervalles(const std::vector<std::optional<Intervalle>>& intervalles);
  Selection LireSelection() const;
  ReglagesDates LireReglagesDates() const;
  ReglagesAnalyse LireReglagesAnalyse() const;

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
  QCheckBox* chkHorodatage = nullptr;

  QScrollArea* zoneDefilement_ = nullptr;
  QWidget* zoneClient_ = nullptr;
  QProgressBar* barreLecture_ = nullptr;
  std::unique_ptr<SuiviProgression> suivi_;
  std::vector<QWidget*> ordreTabulation_;

  Moteur moteur_;
  std::optional<Dossier> dossier_;
  // Nom du script choisi par « Sélectionner un script », une fois ses dates lues ; vide avant.
  QString scriptCharge_;
  // Script dont les INSERT ont été relevés, celui que la mise à jour recopie.
  QString scriptInserts_;
  // Vrai pendant un gestionnaire : un dépôt venu entre deux passes (sous un dialogue) est
  // refusé, une fermeture attend la fin.
  bool enTraitement_ = false;
  bool fermetureDemandee_ = false;
  // La passe en cours, nulle entre les passes.
  ObservateurFenetre* passe_ = nullptr;
  QString fichierEnCours_;
};

}  // namespace morvelle
