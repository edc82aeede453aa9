#include "interface/UPrinc.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <new>

#include "analyse/ErreurFichier.h"
#include "analyse/Messages.h"
#include "insertions/ParamDates.h"
#include "interface/BoiteMessage.h"
#include "interface/ConversionTexte.h"
#include "interface/DialogueFichierQt.h"
#include "interface/StyleCases.h"
#include "interface/TexteIntervalle.h"

// Les ressources d'une bibliothèque statique ne s'inscrivent pas seules : hors de tout espace de
// noms, comme Q_INIT_RESOURCE l'exige.
static void InitialiserRessources() { Q_INIT_RESOURCE(morvelle); }

namespace morvelle {

namespace {

// Textes propres à la fenêtre ; ceux que le moteur pose lui-même sont dans analyse/Messages.h.
const char* const texteSelectionCrea = "Sélectionner le fichier contenant les 'Create'";
const char* const texteSelectionInserts = "Sélectionner le script contenant les 'insert'";
const char* const texteSaisieSortie = "Saisir le nom du script de sortie";
const char* const texteChoixChamps = "Sélectionnez un ou plusieurs champs";
const char* const titreScriptCreation = "Sélectionner le script de création des tables";
const char* const titreScriptInserts = "Sélectionner le script comportant les insertions";
const char* const texteMemoireInsuffisante = "Mémoire insuffisante.";

constexpr int largeurClient = 610;
constexpr int hauteurClient = 350;
constexpr int hauteurEtat = 19;
constexpr int hauteurEntree = 13;

QString Texte(const char* utf8) { return QString::fromUtf8(utf8); }

template <typename Controle>
Controle* Placer(Controle* controle, const char* nom, int gauche, int haut, int largeur, int hauteur) {
  controle->setObjectName(QString::fromLatin1(nom));
  controle->setGeometry(gauche, haut, largeur, hauteur);
  return controle;
}

// Les deux listes gardent la même hauteur d'entrée pour que la ligne k de l'une reste en face de
// la ligne k de l'autre.
QListWidgetItem* EntreeListe(const QString& texte, const QListWidget* liste) {
  auto* entree = new QListWidgetItem(texte);
  entree->setSizeHint(QSize(liste->fontMetrics().horizontalAdvance(texte) + 6, hauteurEntree));
  return entree;
}

std::unique_ptr<DialogueFichier> DialogueOuverture(QWidget* parent) {
  return std::make_unique<DialogueFichierQt>(
      parent, DialogueFichierQt::Mode::ouverture,
      QList<DialogueFichierQt::Filtre>{{Texte("Fichier script (*.txt, *.sql)"), QStringLiteral("*.txt *.sql")},
                                       {Texte("Tous les fichiers"), QStringLiteral("*")}});
}

std::unique_ptr<DialogueFichier> DialogueEnregistrement(QWidget* parent) {
  return std::make_unique<DialogueFichierQt>(
      parent, DialogueFichierQt::Mode::enregistrement,
      QList<DialogueFichierQt::Filtre>{{Texte("Fichier texte (*.txt)"), QStringLiteral("*.txt")},
                                       {Texte("Script sql (*.sql)"), QStringLiteral("*.sql")},
                                       {Texte("Tous les fichiers"), QStringLiteral("*")}},
      QStringLiteral("txt"));
}

}  // namespace

// Métrique d'Arial, comme « MS Sans Serif » qu'elle remplace, mais étroite : à 8 points, la
// Liberation Sans ordinaire déborde de plusieurs libellés dessinés pour la police d'origine.
const QString TFPrinc::policeControles = QStringLiteral("Liberation Sans Narrow");

TFPrinc::TFPrinc(QWidget* parent) : TFPrinc(nullptr, nullptr, parent) {}

TFPrinc::TFPrinc(std::unique_ptr<DialogueFichier> ouverture, std::unique_ptr<DialogueFichier> enregistrement,
                 QWidget* parent)
    : QMainWindow(parent), opd(std::move(ouverture)), svd(std::move(enregistrement)), moteur_(*this) {
  if (!opd) opd = DialogueOuverture(this);
  if (!svd) svd = DialogueEnregistrement(this);

  setObjectName(QStringLiteral("FPrinc"));
  setWindowTitle(QStringLiteral("Morvelle"));
  InitialiserRessources();
  setWindowIcon(QIcon(QStringLiteral(":/morvelle/morvelle.png")));
  setFont(QFont(policeControles, 8));
  CreerControles();
  FixerOrdreTabulation();
  RelierEvenements();
  setAcceptDrops(true);
  resize(largeurClient, hauteurClient + hauteurEtat);
  move(380, 147);
}

TFPrinc::~TFPrinc() = default;

void TFPrinc::CreerControles() {
  zoneClient_ = new QWidget;
  zoneClient_->setObjectName(QStringLiteral("zoneClient"));
  zoneClient_->setFixedSize(largeurClient, hauteurClient);
  zoneDefilement_ = new QScrollArea(this);
  zoneDefilement_->setObjectName(QStringLiteral("zoneDefilement"));
  zoneDefilement_->setFrameShape(QFrame::NoFrame);
  zoneDefilement_->setFocusPolicy(Qt::NoFocus);
  zoneDefilement_->setWidget(zoneClient_);
  setCentralWidget(zoneDefilement_);

  btSelectCrea = Placer(new QPushButton(Texte("Sélectionner un script"), zoneClient_), "btSelectCrea", 128, 8, 145, 25);
  pnChamps = Placer(new QWidget(zoneClient_), "pnChamps", 8, 56, 353, 201);
  gbDecale = Placer(new QGroupBox(Texte("Décalage des dates"), zoneClient_), "gbDecale", 392, 144, 201, 153);
  btMajDate = Placer(new QPushButton(Texte("Mettre à jour les dates"), zoneClient_), "btMajDate", 128, 312, 145, 25);
  gbFormat = Placer(new QGroupBox(Texte("Format des dates"), zoneClient_), "gbFormat", 424, 16, 137, 113);
  btQuitter = Placer(new QPushButton(Texte("Quitter"), zoneClient_), "btQuitter", 464, 312, 73, 25);
  btFicSortie =
      Placer(new QPushButton(Texte("Sélectionner fichier de sortie"), zoneClient_), "btFicSortie", 128, 272, 145, 25);

  Label1 =
      Placer(new QLabel(Texte("Champs de type \"date\" trouvés dans le script"), pnChamps), "Label1", 72, 0, 213, 13);
  Label2 = Placer(new QLabel(Texte("sélectionner le(s) champ(s) devant être mis à jour"), pnChamps), "Label2", 64, 16,
                  229, 13);
  Label3 = Placer(new QLabel(Texte("intervalle dates"), pnChamps), "Label3", 224, 40, 71, 13);
  lesCh = Placer(new QListWidget(pnChamps), "lesCh", 8, 56, 185, 145);
  lesCh->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lesCh->setUniformItemSizes(true);
  lesDt = Placer(new QListWidget(pnChamps), "lesDt", 192, 56, 145, 145);
  lesDt->setUniformItemSizes(true);
  lesDt->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lesDt->setEnabled(false);

  const QFont signe(policeControles, 12);
  rdPlus = Placer(new QRadioButton(QStringLiteral("+"), gbDecale), "rdPlus", 24, 48, 25, 17);
  rdMoins = Placer(new QRadioButton(QStringLiteral("-"), gbDecale), "rdMoins", 24, 72, 25, 17);
  edNombre = Placer(new QLineEdit(QStringLiteral("0"), gbDecale), "edNombre", 56, 56, 41, 21);
  pnUnite = Placer(new QWidget(gbDecale), "pnUnite", 96, 32, 97, 57);
  chkConserve =
      Placer(new QCheckBox(Texte("Conserver le jour de la semaine"), gbDecale), "chkConserve", 8, 112, 169, 17);
  rdJour = Placer(new QRadioButton(Texte("jour(s)"), pnUnite), "rdJour", 8, 8, 65, 17);
  rdMois = Placer(new QRadioButton(Texte("mois"), pnUnite), "rdMois", 8, 24, 65, 17);
  rdAn = Placer(new QRadioButton(Texte("année(s)"), pnUnite), "rdAn", 8, 40, 73, 17);
  for (QAbstractButton* texteAGauche : {static_cast<QAbstractButton*>(rdPlus), static_cast<QAbstractButton*>(rdMoins),
                                        static_cast<QAbstractButton*>(chkConserve)})
    texteAGauche->setLayoutDirection(Qt::RightToLeft);
  rdPlus->setFont(signe);
  rdMoins->setFont(signe);
  rdPlus->setChecked(true);
  rdJour->setChecked(true);
  edNombre->setMaxLength(std::numeric_limits<int>::max());
  // Chaque caractère passe par edNombreKeyPress : pas de méthode de saisie ni de dépôt de texte
  // qui le contourneraient.
  edNombre->setAttribute(Qt::WA_InputMethodEnabled, false);
  edNombre->setAcceptDrops(false);
  edNombre->installEventFilter(this);

  chkMillesime = Placer(new QCheckBox(Texte("Millésime implicite"), gbFormat), "chkMillesime", 24, 88, 105, 17);
  Panel1 = Placer(new QFrame(gbFormat), "Panel1", 16, 24, 105, 57);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setLineWidth(1);
  rdAmj = Placer(new QRadioButton(Texte("an  mois  jour"), Panel1), "rdAmj", 8, 8, 89, 17);
  rdJma = Placer(new QRadioButton(Texte("jour  mois  an"), Panel1), "rdJma", 8, 32, 89, 17);
  rdAmj->setChecked(true);

  pnChamps->hide();
  gbDecale->hide();
  btMajDate->hide();
  btFicSortie->hide();

  stbEtat = new QStatusBar;
  stbEtat->setObjectName(QStringLiteral("stbEtat"));
  stbEtat->setSizeGripEnabled(true);
  stbEtat->setFixedHeight(hauteurEtat);
  setStatusBar(stbEtat);
  barreLecture_ = new QProgressBar;
  barreLecture_->setObjectName(QStringLiteral("barreLecture"));
  barreLecture_->setTextVisible(false);
  barreLecture_->setFixedSize(150, hauteurEtat - 6);
  stbEtat->addPermanentWidget(barreLecture_);
  suivi_ = std::make_unique<SuiviProgression>(stbEtat, barreLecture_);

  // Créé après les contrôles, enfant de la fenêtre : il leur survit à la destruction.
  auto* style = new StyleCases;
  style->setParent(this);
  for (QAbstractButton* bouton : std::initializer_list<QAbstractButton*>{rdPlus, rdMoins, rdJour, rdMois, rdAn, rdAmj,
                                                                         rdJma, chkConserve, chkMillesime})
    bouton->setStyle(style);
}

void TFPrinc::FixerOrdreTabulation() {
  // Ordre des enfants de chaque parent mis bout à bout : la fenêtre, puis pnChamps et gbDecale
  // (et pnUnite dedans) à leur rang, gbFormat (et Panel1) au sien.
  ordreTabulation_ = {btSelectCrea, lesCh,       lesDt,     rdPlus,       rdMoins, edNombre, rdJour,    rdMois,
                      rdAn,         chkConserve, btMajDate, chkMillesime, rdAmj,   rdJma,    btQuitter, btFicSortie};
  for (std::size_t i = 1; i < ordreTabulation_.size(); ++i) setTabOrder(ordreTabulation_[i - 1], ordreTabulation_[i]);
}

// Qt ne fait pas d'un groupe radio un seul arrêt de tabulation sur le bouton choisi, et saute
// parfois un groupe entier : la tabulation suit donc l'ordre ci-dessus elle-même.
bool TFPrinc::focusNextPrevChild(bool suivant) {
  const auto courant = std::find(ordreTabulation_.begin(), ordreTabulation_.end(), focusWidget());
  if (courant == ordreTabulation_.end()) return QMainWindow::focusNextPrevChild(suivant);
  const auto nb = static_cast<std::ptrdiff_t>(ordreTabulation_.size());
  std::ptrdiff_t position = courant - ordreTabulation_.begin();
  for (std::ptrdiff_t essai = 1; essai < nb; ++essai) {
    position = (position + (suivant ? 1 : nb - 1)) % nb;
    QWidget* candidat = ordreTabulation_[static_cast<std::size_t>(position)];
    const auto* radio = qobject_cast<const QRadioButton*>(candidat);
    if (!candidat->isVisible() || !candidat->isEnabled() || (radio != nullptr && !radio->isChecked())) continue;
    candidat->setFocus(suivant ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }
  return false;
}

void TFPrinc::RelierEvenements() {
  connect(btQuitter, &QPushButton::clicked, this, &TFPrinc::btQuitterClick);
  connect(lesCh, &QListWidget::itemSelectionChanged, this, &TFPrinc::lesChClick);
  connect(btSelectCrea, &QPushButton::clicked, this, &TFPrinc::btSelectCreaClick);
  connect(btFicSortie, &QPushButton::clicked, this, &TFPrinc::btFicSortieClick);
  connect(btMajDate, &QPushButton::clicked, this, &TFPrinc::btMajDateClick);
}

// --- Exécution des gestionnaires ------------------------------------------------------------

template <typename Etapes>
void TFPrinc::Executer(Etapes&& etapes) {
  if (enTraitement_) return;
  enTraitement_ = true;
  QString erreur;
  try {
    etapes();
  } catch (const ErreurFichier& e) {
    erreur = DecoderOctets(e.what());
  } catch (const std::bad_alloc&) {
    erreur = Texte(texteMemoireInsuffisante);
  } catch (const std::exception& e) {
    erreur = DecoderOctets(ErreurFichier::AvecPoint(e.what()));
  }
  enTraitement_ = false;
  if (!erreur.isEmpty()) MontrerErreur(erreur);
  if (fermetureDemandee_) {
    fermetureDemandee_ = false;
    close();
  }
}

template <typename Appel>
auto TFPrinc::AppelerMoteur(Appel&& appel) {
  // Terminer aussi sur un échec : la ligne d'état garde le dernier numéro de ligne atteint.
  struct Fin {
    SuiviProgression& suivi;
    ~Fin() { suivi.Terminer(); }
  } fin{*suivi_};
  suivi_->Commencer();
  return appel();
}

// --- Gestionnaires --------------------------------------------------------------------------

void TFPrinc::btQuitterClick() { QCoreApplication::quit(); }

void TFPrinc::lesChClick() {
  FixerEtat(Texte(texteChoixChamps));
  btFicSortie->show();
  btMajDate->hide();
  gbDecale->hide();
}

void TFPrinc::btSelectCreaClick() {
  Executer([this] {
    AfficherSelectionCrea();
    opd->FixerTitre(Texte(titreScriptCreation));
    opd->Executer();
    if (opd->nomFichier().isEmpty()) return;
    AnalyserScript();
  });
}

void TFPrinc::btFicSortieClick() {
  Executer([this] {
    AfficherSaisieSortie();
    svd->FixerTitre(Texte(texteSaisieSortie));
    svd->Executer();
    if (svd->nomFichier().isEmpty()) return;
    moteur_.LierSortie(CheminFichier(svd->nomFichier()));
    AfficherFichierSortie();
  });
}

void TFPrinc::edNombreKeyPress(QChar& car) {
  if (car != QLatin1Char('\b') && (car < QLatin1Char('0') || car > QLatin1Char('9'))) car = QChar(0);
}

void TFPrinc::btMajDateClick() {
  Executer([this] {
    enAnalyse = false;
    AppelerMoteur([this] { moteur_.TraiterInserts(enAnalyse); });
    AfficherFinTraitement();
  });
}

bool TFPrinc::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet != edNombre || evenement->type() != QEvent::KeyPress) return QMainWindow::eventFilter(objet, evenement);
  const auto* touche = static_cast<const QKeyEvent*>(evenement);
  // Tabulation et Suppr portent un code mais ne tapent aucun caractère dans la zone.
  switch (touche->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
      return false;
    default:
      break;
  }
  for (QChar car : touche->text()) {
    edNombreKeyPress(car);
    if (car.isNull()) return true;
  }
  return false;
}

// --- Déroulement ----------------------------------------------------------------------------

void TFPrinc::MontrerErreur(const QString& message) {
  BoiteMessage::Montrer(BoiteMessage::Genre::erreur, message, this);
}

void TFPrinc::AnalyserScript() {
  enAnalyse = true;
  moteur_.LierScript(CheminFichier(opd->nomFichier()));
  if (!AppelerMoteur([this] { return moteur_.AnalyserCreate(); })) return;
  AfficherFinAnalyseScript();
  if (!moteur_.insertTrouve()) ChoisirScriptInserts();
  AppelerMoteur([this] { moteur_.TraiterInserts(enAnalyse); });
  AfficherFinAnalyseDates();
}

void TFPrinc::ChoisirScriptInserts() {
  AfficherSelectionInserts();
  opd->FixerTitre(Texte(titreScriptInserts));
  opd->Executer();
  // Abandonné, le dialogue garde le nom du script de création : les deux parcours le relisent.
  moteur_.LierScript(CheminFichier(opd->nomFichier()));
}

void TFPrinc::DeposerScript(const QString& nom) {
  Executer([this, &nom] {
    AfficherSelectionCrea();
    opd->FixerNomFichier(nom);
    AnalyserScript();
  });
}

void TFPrinc::dragEnterEvent(QDragEnterEvent* evenement) {
  const QMimeData* donnees = evenement->mimeData();
  if (!enTraitement_ && donnees->hasUrls() && !donnees->urls().isEmpty() && donnees->urls().first().isLocalFile())
    evenement->acceptProposedAction();
}

void TFPrinc::dropEvent(QDropEvent* evenement) {
  const QMimeData* donnees = evenement->mimeData();
  if (enTraitement_ || !donnees->hasUrls() || donnees->urls().isEmpty() || !donnees->urls().first().isLocalFile())
    return;
  const QString nom = donnees->urls().first().toLocalFile();
  evenement->acceptProposedAction();
  // L'analyse part après la fin du dépôt, pour ne pas faire attendre l'application d'origine.
  QTimer::singleShot(0, this, [this, nom] { DeposerScript(nom); });
}

void TFPrinc::closeEvent(QCloseEvent* evenement) {
  if (enTraitement_) {
    fermetureDemandee_ = true;
    evenement->ignore();
    return;
  }
  QMainWindow::closeEvent(evenement);
}

// --- Opérations d'état ----------------------------------------------------------------------

void TFPrinc::FixerEtat(const QString& texte) {
  suivi_->NoterTexte();
  stbEtat->showMessage(texte);
}

void TFPrinc::AfficherSelectionCrea() {
  FixerEtat(Texte(texteSelectionCrea));
  ViderChamps();
  ViderIntervalles();
  pnChamps->hide();
  btFicSortie->hide();
  btMajDate->hide();
  gbDecale->hide();
}

void TFPrinc::AfficherFinAnalyseScript() { pnChamps->show(); }

void TFPrinc::AfficherSelectionInserts() { FixerEtat(Texte(texteSelectionInserts)); }

void TFPrinc::AfficherFinAnalyseDates() { FixerEtat(Texte(messages::finAnalyseDates)); }

void TFPrinc::AfficherSaisieSortie() {
  FixerEtat(Texte(texteSaisieSortie));
  btMajDate->hide();
  gbDecale->hide();
}

void TFPrinc::AfficherFichierSortie() {
  FixerEtat(QDir::toNativeSeparators(svd->nomFichier()));
  btMajDate->show();
  gbDecale->show();
}

void TFPrinc::AfficherFinTraitement() {
  FixerEtat(Texte(messages::finTraitement));
  if (!moteur_.datesValides())
    BoiteMessage::Montrer(BoiteMessage::Genre::rapport, Texte(messages::datesInvalides), this);
  else if (!moteur_.formatPlausible())
    BoiteMessage::Montrer(BoiteMessage::Genre::rapport, Texte(messages::formatDouteux), this);
}

// --- Ce que le moteur voit ------------------------------------------------------------------

void TFPrinc::AfficherEtat(std::string_view texte) { FixerEtat(DecoderOctets(texte)); }

void TFPrinc::ViderChamps() {
  const QSignalBlocker silence(lesCh);
  lesCh->clear();
}

void TFPrinc::AjouterChamp(std::string_view entree) {
  const QSignalBlocker silence(lesCh);
  const QString texte = DecoderOctets(entree);
  QListWidgetItem* ligne = EntreeListe(texte, lesCh);
  ligne->setToolTip(texte);
  lesCh->addItem(ligne);
}

bool TFPrinc::ChampSelectionne(std::size_t position) const {
  const QListWidgetItem* ligne = lesCh->item(static_cast<int>(position));
  return ligne != nullptr && ligne->isSelected();
}

void TFPrinc::ViderIntervalles() { lesDt->clear(); }

void TFPrinc::AjouterIntervalle(const std::optional<Intervalle>& intervalle) {
  lesDt->addItem(EntreeListe(TexteIntervalle(intervalle, QLocale()), lesDt));
}

ParamDates TFPrinc::LireParamDates() const {
  ParamDates param;
  param.ordreAmj = rdAmj->isChecked();
  param.millesimeImplicite = chkMillesime->isChecked();
  param.negatif = rdMoins->isChecked();
  param.unite = rdMois->isChecked() ? Unite::parMois : rdAn->isChecked() ? Unite::parAn : Unite::parJour;
  param.conserverJour = chkConserve->isChecked();
  return param;
}

std::string TFPrinc::TexteNombre() const { return edNombre->text().toStdString(); }

void TFPrinc::FixerTexteNombre(std::string_view texte) { edNombre->setText(DecoderOctets(texte)); }

}  // namespace morvelle
