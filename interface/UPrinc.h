// La fenêtre principale : ses contrôles, son déroulement, et ce que le moteur voit d'elle.
#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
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
  void btJusquaClick();
  void chkHorodatageClick();

  // Filtre de la zone du nombre : vrai quand l'événement s'arrête là.
  bool FiltrerToucheNombre(const QKeyEvent& touche);
  bool FiltrerDepotNombre(QDropEvent& depot);
  bool ScriptDeposable(const QMimeData& donnees) const;

  // Ce que la fenêtre montre d'elle-même et le script lu, pris avant chaque gestionnaire : un
  // abandon, un échec ou un arrêt l'y ramènent.
  struct Instantane {
    struct Champ {
      QString texte;
      bool choisi = false;
    };
    std::vector<Champ> champs;
    int ligneCourante = -1;
    int defilement = 0;
    bool pnChamps = false;
    bool btFicSortie = false;
    bool btMajDate = false;
    bool gbDecale = false;
    QString etat;
    bool horodatages = false;
    QString scriptCharge;
    QString scriptInserts;
    ResultatAnalyse analyse;
    std::optional<ReglagesAnalyse> dossier;
  };
  Instantane Photographier() const;
  void Restaurer(const Instantane& instantane);

  // Déroulement.
  // Lit le script de création et, s'il le faut, celui des insertions : `inserts` donné, il n'est
  // pas redemandé. Faux quand le choix du script d'insertions a été abandonné.
  bool LireScript(const QString& creation, const QString& inserts = {});
  // Le script d'insertions choisi ; rien sur un abandon.
  std::optional<QString> ChoisirScriptInserts();
  // Lit tout un dossier d'export, comme un script.
  void LireDossier(const QString& dossier);
  // Les champs et les dates du script (ou du dossier) que le moteur vient de rendre.
  void MontrerScriptLu();
  // Exécute une étape de gestionnaire : aucune exception ne ressort vers la boucle d'événements.
  // Un échec s'affiche dans la boîte d'erreur, un arrêt dans la ligne d'état ; l'un et l'autre
  // ramènent la fenêtre où le gestionnaire l'a trouvée, sauf, après un échec, la ligne d'état
  // quand `garderEtat` : elle garde le dernier texte atteint.
  template <typename Etapes>
  void Executer(Etapes&& etapes, bool garderEtat = false);
  // Une passe du moteur sur `fichier` (nommé dans la boîte d'erreur quand il ne se lit pas ; vide
  // pour une mise à jour, qui touche deux fichiers).
  template <typename Appel>
  auto AppelerMoteur(const QString& fichier, Appel&& appel);
  void MontrerErreur(const QString& message, const QString& fichier);

  // Opérations d'état.
  void AfficherSelectionCrea();
  void AfficherAnalyseCreate();
  void AfficherAucunChampDate();
  void AfficherFinAnalyseScript();
  void AfficherSelectionInserts();
  void AfficherFinAnalyseDates();
  void AfficherSaisieSortie();
  void AfficherFichierSortie();
  void AfficherFinTraitement(const RapportPasse& rapport);
  void FixerEtat(const QString& texte);
  void FixerTitre();
  // « (K colonnes TIMESTAMP non comptées) » quand la case n'est pas cochée, sinon vide.
  QString NoteHorodatages() const;

  // Listes et réglages, entre les contrôles et le moteur.
  void ViderChamps();
  void RemplirChamps(const std::vector<QString>& entrees);
  // Les intervalles relevés et, en face de chaque champ choisi, ce que la mise à jour en ferait
  // avec les réglages du moment.
  void MontrerIntervalles();
  QStringList NomsChoisis() const;
  void ChoisirNoms(const QStringList& noms);
  Selection LireSelection() const;
  ReglagesDates LireReglagesDates() const;
  ReglagesAnalyse LireReglagesAnalyse() const;
  // Sens, nombre et unité du décalage mis dans les contrôles.
  void MontrerDecalage(const ReglagesDates& dates);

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
  QPushButton* btJusqua = nullptr;

  QScrollArea* zoneDefilement_ = nullptr;
  QWidget* zoneClient_ = nullptr;
  QProgressBar* barreLecture_ = nullptr;
  std::unique_ptr<SuiviProgression> suivi_;
  std::vector<QWidget*> ordreTabulation_;

  const Moteur moteur_{};
  // Le script lu tel que le moteur l'a rendu : champs, dates relevées ; la mise à jour le reprend.
  ResultatAnalyse analyse_;
  // Un dossier d'export lu à la place d'un script : les réglages de sa lecture, que la mise à
  // jour reprend ; vide pour un script.
  std::optional<ReglagesAnalyse> dossier_;
  // Nom du script choisi par « Sélectionner un script », une fois lu ; vide avant.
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
