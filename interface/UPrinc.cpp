#include "interface/UPrinc.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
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
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <new>
#include <utility>

#include "interface/BoiteMessage.h"
#include "interface/ConversionTexte.h"
#include "interface/DelegueIntervalle.h"
#include "interface/Demarrage.h"
#include "interface/DialogueFichierQt.h"
#include "interface/DialogueJusqua.h"
#include "interface/ObservateurFenetre.h"
#include "interface/StyleCases.h"
#include "interface/TexteIntervalle.h"
#include "moteur/fichiers/ContenuDossier.h"
#include "moteur/fichiers/ErreurFichier.h"
#include "moteur/passes/Interruption.h"
#include "moteur/passes/TraitementDossier.h"
#include "moteur/texte/Messages.h"
#include "moteur/texte/TexteAffichable.h"

namespace morvelle {

namespace {

// Textes propres à la fenêtre ; ceux qu'elle partage avec l'outil en ligne de commande sont dans
// moteur/texte/Messages.h.
const char* const texteSelectionCrea = "Sélectionner le fichier contenant les 'Create'";
const char* const texteSelectionInserts = "Sélectionner le script contenant les 'insert'";
const char* const texteSaisieSortie = "Saisir le nom du script de sortie";
const char* const texteChoixDossierSortie = "Choisir le dossier de sortie";
const char* const texteDossierModifie = "Le dossier a changé depuis sa lecture : le relire";
const char* const texteChoixChamps = "Sélectionnez un ou plusieurs champs";
const char* const titreScriptCreation = "Sélectionner le script de création des tables";
const char* const titreScriptInserts = "Sélectionner le script comportant les insertions";
const char* const texteMemoireInsuffisante = "Mémoire insuffisante.";
const char* const nomProgramme = "Morvelle";
// Tiret cadratin entouré d'espaces, comme les bureaux le mettent entre document et programme.
const char* const separateurTitre = " — ";

// Au-delà de sept chiffres, un décalage sort du calendrier quelle que soit l'unité.
constexpr int nbChiffresNombre = 7;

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

// Les entrées de la liste des champs : les octets du script, en UTF-8 ou en Latin-1.
std::vector<QString> Entrees(const ResultatAnalyse& analyse) {
  std::vector<QString> entrees;
  for (const std::string& entree : analyse.champs()) entrees.push_back(DecoderOctets(entree));
  return entrees;
}

// Les deux listes gardent la même hauteur d'entrée pour que la ligne k de l'une reste en face de
// la ligne k de l'autre. Sans largeur propre, l'entrée prend celle de la liste et un texte trop
// long s'y abrège au lieu de faire défiler la liste de côté.
QListWidgetItem* EntreeListe(const QString& texte) {
  auto* entree = new QListWidgetItem(texte);
  entree->setSizeHint(QSize(0, hauteurEntree));
  return entree;
}

// Les types des deux dialogues tels quels, puis, dans le même style, les scripts compressés
// qu'ils lisent et écrivent aussi. « Tous les fichiers » montre tous les fichiers, même sans
// extension : le motif de Qt est « * ».
std::unique_ptr<DialogueFichier> DialogueOuverture(QWidget* parent) {
  const QList<DialogueFichierQt::Filtre> filtres{
      {Texte("Fichier script (*.txt, *.sql)"), QStringLiteral("*.txt *.sql")},
      {Texte("Tous les fichiers"), QStringLiteral("*")},
      {Texte("Fichier script compressé par gzip (*.txt.gz, *.sql.gz)"), QStringLiteral("*.txt.gz *.sql.gz")},
      {Texte("Fichier script compressé par zstd (*.txt.zst, *.sql.zst)"), QStringLiteral("*.txt.zst *.sql.zst")}};
  return std::make_unique<DialogueFichierQt>(parent, DialogueFichierQt::Mode::ouverture, filtres);
}

std::unique_ptr<DialogueFichier> DialogueEnregistrement(QWidget* parent) {
  const QList<DialogueFichierQt::Filtre> filtres{
      {Texte("Fichier texte (*.txt)"), QStringLiteral("*.txt")},
      {Texte("Script sql (*.sql)"), QStringLiteral("*.sql")},
      {Texte("Tous les fichiers"), QStringLiteral("*")},
      {Texte("Script sql compressé par gzip (*.sql.gz)"), QStringLiteral("*.sql.gz")},
      {Texte("Script sql compressé par zstd (*.sql.zst)"), QStringLiteral("*.sql.zst")}};
  return std::make_unique<DialogueFichierQt>(parent, DialogueFichierQt::Mode::enregistrement, filtres,
                                             QStringLiteral("txt"));
}

}  // namespace

// Métrique d'Arial, comme « MS Sans Serif » qu'elle remplace, mais étroite : à 8 points, la
// Liberation Sans ordinaire déborde de plusieurs libellés dessinés pour la police d'origine.
const QString TFPrinc::policeControles = QStringLiteral("Liberation Sans Narrow");

TFPrinc::TFPrinc(QWidget* parent) : TFPrinc(nullptr, nullptr, parent) {}

TFPrinc::TFPrinc(std::unique_ptr<DialogueFichier> ouverture, std::unique_ptr<DialogueFichier> enregistrement,
                 QWidget* parent)
    : QMainWindow(parent), opd(std::move(ouverture)), svd(std::move(enregistrement)) {
  if (!opd) opd = DialogueOuverture(this);
  if (!svd) svd = DialogueEnregistrement(this);

  setObjectName(QStringLiteral("FPrinc"));
  setWindowTitle(Texte(nomProgramme));
  setWindowIcon(IconeProgramme());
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
  // Compte à la prochaine lecture du script, comme le format des dates.
  chkHorodatage =
      Placer(new QCheckBox(Texte("Inclure les colonnes TIMESTAMP"), zoneClient_), "chkHorodatage", 120, 36, 200, 17);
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
  // Abrégé au milieu, un nom garde sa colonne, en fin de nom ; la bulle le montre en entier.
  lesCh->setTextElideMode(Qt::ElideMiddle);
  lesCh->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lesDt = Placer(new QListWidget(pnChamps), "lesDt", 192, 56, 145, 145);
  lesDt->setUniformItemSizes(true);
  lesDt->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Active pour garder la couleur du texte et défiler, mais sans choix ni clavier ; sans
  // défilement propre vers l'entrée courante, elle ne se décale jamais seule de lesCh.
  lesDt->setSelectionMode(QAbstractItemView::NoSelection);
  lesDt->setFocusPolicy(Qt::NoFocus);
  lesDt->setAutoScroll(false);
  lesDt->setItemDelegate(new DelegueIntervalle(lesDt));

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
  // Dans la place libre du groupe, sous le nombre et l'unité qu'il remplit.
  btJusqua = Placer(new QPushButton(Texte("Jusqu'à aujourd'hui…"), gbDecale), "btJusqua", 56, 90, 121, 20);
  btJusqua->setEnabled(false);  // tant qu'aucun champ choisi n'a de date relevée
  btJusqua->setToolTip(
      Texte("Décaler en jours pour que la plus récente date des champs choisis devienne une date "
            "donnée, aujourd'hui par défaut"));
  for (QAbstractButton* texteAGauche : {static_cast<QAbstractButton*>(rdPlus), static_cast<QAbstractButton*>(rdMoins),
                                        static_cast<QAbstractButton*>(chkConserve)})
    texteAGauche->setLayoutDirection(Qt::RightToLeft);
  rdPlus->setFont(signe);
  rdMoins->setFont(signe);
  rdPlus->setChecked(true);
  rdJour->setChecked(true);
  // Sans longueur maximale, un texte collé trop long est refusé en entier par le validateur au
  // lieu d'être tronqué en un autre nombre.
  edNombre->setMaxLength(std::numeric_limits<int>::max());
  // Le validateur tient toutes les entrées (frappe, collage, sélection X11, menu, dépôt) ;
  // edNombreKeyPress écarte en amont les caractères tapés.
  edNombre->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(nbChiffresNombre)), edNombre));
  edNombre->setAttribute(Qt::WA_InputMethodEnabled, false);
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
  // La police d'une ligne d'état du système, et non celle, étroite, des contrôles.
  stbEtat->setFont(QApplication::font("QStatusBar"));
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
  for (QAbstractButton* bouton : std::initializer_list<QAbstractButton*>{
           rdPlus, rdMoins, rdJour, rdMois, rdAn, rdAmj, rdJma, chkConserve, chkMillesime, chkHorodatage})
    bouton->setStyle(style);
}

void TFPrinc::FixerOrdreTabulation() {
  // Ordre des enfants de chaque parent mis bout à bout : la fenêtre, puis pnChamps et gbDecale
  // (et pnUnite dedans) à leur rang, gbFormat (et Panel1) au sien ; la case des TIMESTAMP suit
  // le bouton dont elle règle la lecture.
  ordreTabulation_ = {btSelectCrea, chkHorodatage, lesCh,  lesDt, rdPlus,    rdMoins,
                      edNombre,     rdJour,        rdMois, rdAn,  btJusqua,  chkConserve,
                      btMajDate,    chkMillesime,  rdAmj,  rdJma, btQuitter, btFicSortie};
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
    if (!candidat->isVisible() || !candidat->isEnabled() || candidat->focusPolicy() == Qt::NoFocus ||
        (radio != nullptr && !radio->isChecked()))
      continue;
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
  connect(btJusqua, &QPushButton::clicked, this, &TFPrinc::btJusquaClick);
  // Seul un clic de l'utilisateur relit le script ; une case remise par un abandon ne relit rien.
  connect(chkHorodatage, &QCheckBox::clicked, this, &TFPrinc::chkHorodatageClick);
  // L'aperçu des intervalles suit les réglages du décalage.
  for (QAbstractButton* reglage : std::initializer_list<QAbstractButton*>{rdMoins, rdJour, rdMois, rdAn, chkConserve})
    connect(reglage, &QAbstractButton::toggled, this, &TFPrinc::MontrerIntervalles);
  connect(edNombre, &QLineEdit::textChanged, this, &TFPrinc::MontrerIntervalles);

  // lesCh mène : tout ce qui la fait défiler (molette, clavier, barre, choix) fait défiler lesDt.
  // lesDt ne la mène que par ce que l'utilisateur y fait (molette, barre) : ses changements de
  // bornes, quand le moteur la vide et la remplit, ne doivent pas ramener lesCh en haut.
  QScrollBar* barreCh = lesCh->verticalScrollBar();
  QScrollBar* barreDt = lesDt->verticalScrollBar();
  connect(barreCh, &QScrollBar::valueChanged, barreDt, &QScrollBar::setValue);
  connect(barreDt, &QScrollBar::actionTriggered, barreCh,
          [barreCh, barreDt] { barreCh->setValue(barreDt->sliderPosition()); });
  connect(barreDt, &QScrollBar::rangeChanged, barreDt, [barreCh, barreDt] { barreDt->setValue(barreCh->value()); });
}

// --- Exécution des gestionnaires ------------------------------------------------------------

template <typename Etapes>
void TFPrinc::Executer(Etapes&& etapes, bool garderEtat) {
  if (enTraitement_) return;
  enTraitement_ = true;
  const Instantane avant = Photographier();
  QString erreur;
  bool interrompu = false;
  try {
    etapes(avant);
  } catch (const Interruption&) {
    interrompu = true;
  } catch (const ErreurFichier& e) {
    erreur = DecoderOctets(e.what());
  } catch (const std::bad_alloc&) {
    erreur = Texte(texteMemoireInsuffisante);
  } catch (const std::exception& e) {
    erreur = DecoderOctets(ErreurFichier::AvecPoint(e.what()));
  }
  enTraitement_ = false;
  const QString fichier = std::exchange(fichierEnCours_, QString());
  const QString etatAtteint = stbEtat->currentMessage();
  if (interrompu || !erreur.isEmpty()) Restaurer(avant);
  if (!erreur.isEmpty() && garderEtat) FixerEtat(etatAtteint);
  if (interrompu) FixerEtat(Texte(messages::traitementInterrompu));
  if (!erreur.isEmpty()) MontrerErreur(erreur, fichier);
  if (fermetureDemandee_) {
    fermetureDemandee_ = false;
    close();
  }
}

template <typename Appel>
auto TFPrinc::AppelerMoteur(const QString& fichier, Appel&& appel) {
  fichierEnCours_ = fichier;
  ObservateurFenetre observateur(*this, *suivi_, {btSelectCrea, btFicSortie, btMajDate}, btQuitter);
  // Aussi sur un échec ou un arrêt : les saisies de la fin de la passe sont écartées avant que
  // la fenêtre ne soit rendue.
  struct Fin {
    TFPrinc& fenetre;
    ObservateurFenetre& observateur;
    ~Fin() {
      fenetre.passe_ = nullptr;
      observateur.Terminer();
    }
  } fin{*this, observateur};
  passe_ = &observateur;
  return appel(static_cast<Observateur&>(observateur));
}

// --- Gestionnaires --------------------------------------------------------------------------

void TFPrinc::btQuitterClick() {
  if (passe_ != nullptr) {
    passe_->DemanderArret();
    return;
  }
  QCoreApplication::quit();
}

void TFPrinc::lesChClick() {
  FixerEtat(Texte(texteChoixChamps));
  btFicSortie->show();
  btMajDate->hide();
  gbDecale->hide();
  MontrerIntervalles();
}

void TFPrinc::btSelectCreaClick() {
  Executer([this](const Instantane& avant) {
    FixerEtat(Texte(texteSelectionCrea));
    opd->FixerTitre(Texte(titreScriptCreation));
    // Abandonné, l'un ou l'autre dialogue laisse tout comme c'était : rien n'est relu.
    if (!opd->Executer() || !LireScript(opd->nomFichier())) Restaurer(avant);
  });
}

void TFPrinc::chkHorodatageClick() {
  // Rien de lu : la case compte à la prochaine lecture.
  if (scriptCharge_.isEmpty()) return;
  // La case reprend son état d'avant le clic le temps de la photographie : un échec ou un arrêt
  // de la relecture la ramène là, avec le reste.
  const bool coche = chkHorodatage->isChecked();
  chkHorodatage->setChecked(!coche);
  Executer([this, coche](const Instantane& avant) {
    chkHorodatage->setChecked(coche);
    const QStringList choisis = NomsChoisis();
    // Des copies : la lecture commence par oublier le script lu. Le script d'insertions déjà
    // choisi n'est pas redemandé.
    const QString creation = scriptCharge_;
    const QString inserts = scriptInserts_ != scriptCharge_ ? scriptInserts_ : QString();
    if (!LireScript(creation, inserts)) {
      Restaurer(avant);
      return;
    }
    ChoisirNoms(choisis);
    const QStringList restent = NomsChoisis();
    if (restent.isEmpty()) return;
    btFicSortie->show();
    // Les mêmes champs choisis : la sortie nommée vaut encore.
    if (restent == choisis) {
      btMajDate->setVisible(avant.btMajDate);
      gbDecale->setVisible(avant.gbDecale);
    }
  });
}

void TFPrinc::btFicSortieClick() {
  Executer([this](const Instantane&) {
    AfficherSaisieSortie();
    svd->FixerTitre(Texte(dossier_ ? texteChoixDossierSortie : texteSaisieSortie));
    svd->ChoisirDossier(dossier_.has_value());
    // Sans nom encore, la sortie se propose à côté du script qu'elle recopie.
    if (svd->nomFichier().isEmpty()) svd->FixerDossier(QFileInfo(scriptInserts_).absolutePath());
    svd->Executer();
    if (svd->nomFichier().isEmpty()) return;
    AfficherFichierSortie();
  });
}

void TFPrinc::edNombreKeyPress(QChar& car) {
  if (car != QLatin1Char('\b') && (car < QLatin1Char('0') || car > QLatin1Char('9'))) car = QChar(0);
}

void TFPrinc::btMajDateClick() {
  Executer(
      [this](const Instantane&) {
        const ReglagesDates dates = LireReglagesDates();
        const Selection selection = LireSelection();
        const std::filesystem::path sortie = CheminFichier(svd->nomFichier());
        if (dossier_) {
          // Les champs choisis le sont par leur rang dans la lecture du dossier : il doit être le même.
          const ResultatMiseAJour maj = AppelerMoteur(QString(), [&](Observateur& observateur) {
            return TraitementDossier(analyse_.inserts, *dossier_)
                .MettreAJour(sortie, selection, dates, observateur, [this](const std::vector<std::string>& champs) {
                  if (champs != analyse_.champs()) throw ErreurFichier(texteDossierModifie);
                });
          });
          if (maj.rapport.dateValideVue && edNombre->text().isEmpty()) edNombre->setText(QStringLiteral("0"));
          AfficherFinTraitement(maj.rapport);
          return;
        }
        const ResultatMiseAJour maj = AppelerMoteur(QString(), [&](Observateur& observateur) {
          return moteur_.MettreAJour(analyse_, sortie, selection, dates, observateur);
        });
        // Réécrit sur place, le script lu a maintenant les dates écrites : ses intervalles aussi.
        analyse_ = maj.analyse;
        if (maj.rapport.dateValideVue && edNombre->text().isEmpty()) edNombre->setText(QStringLiteral("0"));
        MontrerIntervalles();
        AfficherFinTraitement(maj.rapport);
      },
      true);
}

void TFPrinc::btJusquaClick() {
  const std::optional<Jours> plusRecente = analyse_.catalogue.PlusRecente(LireSelection());
  if (enTraitement_ || !plusRecente) return;
  const std::optional<QDate> cible =
      DialogueJusqua::Demander({QDate::currentDate(), VersQDate(VersJourCivil(*plusRecente))}, this);
  if (!cible || !cible->isValid()) return;
  ReglagesDates dates = LireReglagesDates();
  dates.AllerJusqua(*plusRecente, VersJours(*cible));
  MontrerDecalage(dates);
}

bool TFPrinc::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet != edNombre) return QMainWindow::eventFilter(objet, evenement);
  switch (evenement->type()) {
    case QEvent::KeyPress:
      return FiltrerToucheNombre(*static_cast<const QKeyEvent*>(evenement));
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return FiltrerDepotNombre(*static_cast<QDropEvent*>(evenement));
    default:
      return QMainWindow::eventFilter(objet, evenement);
  }
}

bool TFPrinc::FiltrerToucheNombre(const QKeyEvent& touche) {
  // Tabulation et Suppr portent un code mais ne tapent aucun caractère dans la zone ; un
  // raccourci (Ctrl+A, Ctrl+V, Maj+Inser…) ne tape rien non plus, et ce qu'il colle passe par le
  // validateur.
  switch (touche.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
      return false;
    default:
      break;
  }
  if (touche.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  for (QChar car : touche.text()) {
    if (!car.isPrint()) continue;  // retour arrière, Entrée, Échap : rien d'écrit
    edNombreKeyPress(car);
    if (car.isNull()) return true;
  }
  return false;
}

bool TFPrinc::FiltrerDepotNombre(QDropEvent& depot) {
  const QMimeData* donnees = depot.mimeData();
  // Un script déposé sur la zone l'est sur la fenêtre : la zone ne le prend pas pour du texte.
  if (donnees->hasUrls()) {
    if (depot.type() == QEvent::Drop)
      dropEvent(&depot);
    else if (ScriptDeposable(*donnees))
      depot.acceptProposedAction();
    else
      depot.ignore();
    return true;
  }
  // Refusé dès l'approche, un texte qui ferait un nombre invalide n'est pas non plus retiré de
  // son application d'origine quand on l'y déplace.
  if (depot.source() == edNombre) return false;
  QString texte = edNombre->text();
  texte.insert(edNombre->cursorPositionAt(depot.position().toPoint()), donnees->text());
  int position = 0;
  if (donnees->hasText() && edNombre->validator()->validate(texte, position) != QValidator::Invalid) return false;
  depot.ignore();
  return true;
}

// --- Déroulement ----------------------------------------------------------------------------

void TFPrinc::MontrerErreur(const QString& message, const QString& fichier) {
  BoiteMessage::Complements complements;
  if (!fichier.isEmpty()) complements.informatif = QDir::toNativeSeparators(fichier);
  BoiteMessage::Montrer(BoiteMessage::Genre::erreur, message, this, complements);
}

bool TFPrinc::LireScript(const QString& creation, const QString& inserts) {
  AfficherSelectionCrea();
  // Lus une fois pour toutes les passes : les contrôles ne changent pas sous le dialogue.
  const ReglagesAnalyse analyse = LireReglagesAnalyse();
  const ReglagesDates dates = LireReglagesDates();
  AfficherAnalyseCreate();
  QString lus = inserts.isEmpty() ? creation : inserts;
  bool abandon = false;
  std::optional<std::filesystem::path> connus;
  if (!inserts.isEmpty()) connus = CheminFichier(inserts);
  ResultatAnalyse lu = AppelerMoteur(creation, [&](Observateur& observateur) {
    // Le moteur décide de l'ordre des passes et de demander un script d'insertions ; la fenêtre
    // montre les champs trouvés pendant qu'elle le demande.
    const Moteur::DemandeInserts demander =
        [&](const ResultatAnalyse& definitions) -> std::optional<std::filesystem::path> {
      RemplirChamps(Entrees(definitions));
      AfficherFinAnalyseScript();
      passe_->Suspendre();
      const std::optional<QString> choisi = ChoisirScriptInserts();
      passe_->Reprendre();
      if (!choisi) {
        abandon = true;
        return std::nullopt;
      }
      lus = *choisi;
      fichierEnCours_ = lus;
      return CheminFichier(lus);
    };
    return moteur_.LireScripts(CheminFichier(creation), connus, demander, analyse, dates, observateur);
  });
  if (abandon) return false;
  analyse_ = std::move(lu);
  scriptCharge_ = creation;
  scriptInserts_ = lus;
  MontrerScriptLu();
  return true;
}

void TFPrinc::MontrerScriptLu() {
  if (analyse_.catalogue.nbLignesCh() == 0) {
    AfficherAucunChampDate();
    return;
  }
  AfficherFinAnalyseScript();
  RemplirChamps(Entrees(analyse_));
  MontrerIntervalles();
  AfficherFinAnalyseDates();
}

void TFPrinc::LireDossier(const QString& dossier) {
  AfficherSelectionCrea();
  const ReglagesAnalyse analyse = LireReglagesAnalyse();
  const ReglagesDates dates = LireReglagesDates();
  AfficherAnalyseCreate();
  analyse_ = AppelerMoteur(dossier, [&](Observateur& observateur) {
    return TraitementDossier(CheminFichier(dossier), analyse).Relever(dates, observateur);
  });
  dossier_ = analyse;
  scriptCharge_ = dossier;
  scriptInserts_ = dossier;
  MontrerScriptLu();
}

std::optional<QString> TFPrinc::ChoisirScriptInserts() {
  AfficherSelectionInserts();
  opd->FixerTitre(Texte(titreScriptInserts));
  if (!opd->Executer()) return std::nullopt;
  return opd->nomFichier();
}

void TFPrinc::OuvrirScript(const QString& nom) {
  // Absolu dès maintenant : le dialogue le reprendra même si le dossier courant change.
  const QString chemin = QFileInfo(nom).absoluteFilePath();
  Executer([this, &chemin](const Instantane& avant) {
    if (ContenuDossier::EstDossier(CheminFichier(chemin))) {
      LireDossier(chemin);
      return;
    }
    opd->FixerNomFichier(chemin);
    if (!LireScript(chemin)) Restaurer(avant);
  });
}

bool TFPrinc::ScriptDeposable(const QMimeData& donnees) const {
  return !enTraitement_ && donnees.hasUrls() && !donnees.urls().isEmpty() && donnees.urls().first().isLocalFile();
}

void TFPrinc::dragEnterEvent(QDragEnterEvent* evenement) {
  if (ScriptDeposable(*evenement->mimeData())) evenement->acceptProposedAction();
}

void TFPrinc::dropEvent(QDropEvent* evenement) {
  const QMimeData* donnees = evenement->mimeData();
  if (!ScriptDeposable(*donnees)) return;
  const QString nom = donnees->urls().first().toLocalFile();
  evenement->acceptProposedAction();
  // L'analyse part après la fin du dépôt, pour ne pas faire attendre l'application d'origine.
  QTimer::singleShot(0, this, [this, nom] { OuvrirScript(nom); });
}

void TFPrinc::closeEvent(QCloseEvent* evenement) {
  // Pendant une passe, la fermeture l'arrête d'abord ; la fenêtre se ferme une fois la passe
  // défaite.
  if (passe_ != nullptr) passe_->DemanderArret();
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

void TFPrinc::FixerTitre() {
  // Le titre nomme le script dont les champs sont montrés.
  setWindowTitle(scriptCharge_.isEmpty() || analyse_.catalogue.nbLignesCh() == 0
                     ? Texte(nomProgramme)
                     : QFileInfo(scriptCharge_).fileName() + Texte(separateurTitre) + Texte(nomProgramme));
}

void TFPrinc::AfficherSelectionCrea() {
  FixerEtat(Texte(texteSelectionCrea));
  scriptCharge_.clear();
  scriptInserts_.clear();
  dossier_.reset();
  FixerTitre();
  ViderChamps();
  lesDt->clear();
  pnChamps->hide();
  btFicSortie->hide();
  btMajDate->hide();
  gbDecale->hide();
}

void TFPrinc::AfficherAnalyseCreate() { FixerEtat(Texte(messages::analyseCreate)); }

QString TFPrinc::NoteHorodatages() const {
  const std::size_t nb = analyse_.catalogue.nbHorodatagesNonComptes();
  if (chkHorodatage->isChecked() || nb == 0) return {};
  return QLatin1Char(' ') + DecoderOctets(messages::TexteHorodatagesNonComptes(nb));
}

void TFPrinc::AfficherAucunChampDate() {
  FixerEtat(Texte(messages::aucunChampDate) + NoteHorodatages());
  FixerTitre();
}

void TFPrinc::AfficherFinAnalyseScript() {
  FixerEtat(Texte(messages::finAnalyseScript));
  pnChamps->show();
}

void TFPrinc::AfficherSelectionInserts() { FixerEtat(Texte(texteSelectionInserts)); }

void TFPrinc::AfficherFinAnalyseDates() {
  FixerEtat(Texte(messages::finAnalyseDates) + NoteHorodatages());
  FixerTitre();
}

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

void TFPrinc::AfficherFinTraitement(const RapportPasse& rapport) {
  FixerEtat(DecoderOctets(messages::TexteFinTraitement(rapport.nbDecalees(), rapport.nbChampsDecales())));
  const RapportPasse::Alerte alerte = rapport.alerte();
  if (alerte == RapportPasse::Alerte::aucune) return;
  // Les détails sont ceux que l'outil en ligne de commande écrit ; noms et valeurs gardent les
  // octets du script : en Latin-1, ils restent lisibles.
  const std::vector<std::string> champs = analyse_.champs();
  BoiteMessage::Complements complements;
  if (rapport.nbHorsCalendrier > 0)
    complements.informatif = DecoderOctets(messages::TexteHorsCalendrier(rapport.nbHorsCalendrier));
  QStringList details;
  for (const std::string& ligne : rapport.LignesParChamp(champs)) complements.resume << DecoderOctets(ligne);
  details << complements.resume;
  for (const std::string& ligne : rapport.LignesNonConverties(champs)) details << DecoderOctets(ligne);
  for (const ValeurNonConvertie& v : rapport.nonConverties)
    complements.valeurs.append({v.ligne, DecoderOctets(TexteAffichable(v.Nom(champs))),
                                DecoderOctets(TexteAffichable(v.texte)), Texte(TexteRaison(v.raison))});
  // « … et K autres » précède la ligne d'un script fini au milieu d'une instruction.
  if (rapport.nbNonConverties > rapport.nonConverties.size())
    complements.suite = details.at(details.size() - (rapport.finDansInstruction > 0 ? 2 : 1));
  complements.details = details.join(QLatin1Char('\n'));
  BoiteMessage::Montrer(
      BoiteMessage::Genre::rapport,
      Texte(alerte == RapportPasse::Alerte::datesInvalides ? messages::datesInvalides : messages::formatDouteux), this,
      complements);
}

// --- Listes et réglages ---------------------------------------------------------------------

void TFPrinc::ViderChamps() {
  const QSignalBlocker silence(lesCh);
  lesCh->clear();
}

void TFPrinc::RemplirChamps(const std::vector<QString>& entrees) {
  const QSignalBlocker silence(lesCh);
  lesCh->clear();
  for (const QString& texte : entrees) {
    QListWidgetItem* ligne = EntreeListe(texte);
    ligne->setToolTip(texte);
    lesCh->addItem(ligne);
  }
}

void TFPrinc::MontrerIntervalles() {
  const Selection selection = LireSelection();
  const std::vector<Catalogue::Apercu> apercu = analyse_.catalogue.Apercevoir(selection, LireReglagesDates());
  // Refaite seulement quand le nombre de lignes change : sinon chaque ligne prend son texte sur
  // place, sans que la liste ne clignote ni ne défile à chaque chiffre tapé.
  if (lesDt->count() != static_cast<int>(apercu.size())) {
    lesDt->clear();
    for (std::size_t k = 0; k < apercu.size(); ++k) {
      QListWidgetItem* ligne = EntreeListe(QString());
      ligne->setFlags(Qt::ItemIsEnabled);
      lesDt->addItem(ligne);
    }
  }
  const QLocale locale;
  for (std::size_t k = 0; k < apercu.size(); ++k) {
    const Catalogue::Apercu& a = apercu[k];
    QString texte = TexteIntervalle(a.avant, locale);
    QVariant debutApres;
    if (a.choisi && a.avant) {
      debutApres = static_cast<int>(texte.size());
      texte += TexteApres(a.apres, locale);
    }
    QListWidgetItem* ligne = lesDt->item(static_cast<int>(k));
    if (ligne->text() != texte) ligne->setText(texte);
    ligne->setData(DelegueIntervalle::roleDebutApres, debutApres);
    ligne->setToolTip(debutApres.isValid() ? texte : QString());
  }
  btJusqua->setEnabled(analyse_.catalogue.PlusRecente(selection).has_value());
}

QStringList TFPrinc::NomsChoisis() const {
  QStringList noms;
  for (QListWidgetItem* ligne : lesCh->selectedItems()) noms << ligne->text();
  std::sort(noms.begin(), noms.end());
  return noms;
}

void TFPrinc::ChoisirNoms(const QStringList& noms) {
  {
    const QSignalBlocker silence(lesCh);
    for (int k = 0; k < lesCh->count(); ++k) lesCh->item(k)->setSelected(noms.contains(lesCh->item(k)->text()));
  }
  MontrerIntervalles();
}

Selection TFPrinc::LireSelection() const {
  Selection selection;
  for (int k = 0; k < lesCh->count(); ++k) selection.parIndice.push_back(lesCh->item(k)->isSelected());
  return selection;
}

ReglagesDates TFPrinc::LireReglagesDates() const {
  ReglagesDates reglages;
  reglages.ordreAmj = rdAmj->isChecked();
  reglages.millesimeImplicite = chkMillesime->isChecked();
  // Le validateur n'y laisse que sept chiffres au plus ; vide, la zone compte pour 0.
  reglages.nombre = edNombre->text().toLongLong();
  reglages.negatif = rdMoins->isChecked();
  reglages.unite = rdMois->isChecked() ? Unite::parMois : rdAn->isChecked() ? Unite::parAn : Unite::parJour;
  reglages.conserverJour = chkConserve->isChecked();
  return reglages;
}

ReglagesAnalyse TFPrinc::LireReglagesAnalyse() const {
  ReglagesAnalyse reglages;
  reglages.horodatages = chkHorodatage->isChecked();
  return reglages;
}

void TFPrinc::MontrerDecalage(const ReglagesDates& dates) {
  (dates.negatif ? rdMoins : rdPlus)->setChecked(true);
  (dates.unite == Unite::parMois ? rdMois : dates.unite == Unite::parAn ? rdAn : rdJour)->setChecked(true);
  edNombre->setText(QString::number(dates.nombre));
}

// --- Instantanés ----------------------------------------------------------------------------

TFPrinc::Instantane TFPrinc::Photographier() const {
  Instantane instantane;
  for (int k = 0; k < lesCh->count(); ++k)
    instantane.champs.push_back({lesCh->item(k)->text(), lesCh->item(k)->isSelected()});
  instantane.ligneCourante = lesCh->currentRow();
  instantane.defilement = lesCh->verticalScrollBar()->value();
  instantane.pnChamps = !pnChamps->isHidden();
  instantane.btFicSortie = !btFicSortie->isHidden();
  instantane.btMajDate = !btMajDate->isHidden();
  instantane.gbDecale = !gbDecale->isHidden();
  instantane.etat = stbEtat->currentMessage();
  instantane.horodatages = chkHorodatage->isChecked();
  instantane.scriptCharge = scriptCharge_;
  instantane.scriptInserts = scriptInserts_;
  instantane.analyse = analyse_;
  instantane.dossier = dossier_;
  return instantane;
}

void TFPrinc::Restaurer(const Instantane& instantane) {
  analyse_ = instantane.analyse;
  dossier_ = instantane.dossier;
  chkHorodatage->setChecked(instantane.horodatages);
  scriptCharge_ = instantane.scriptCharge;
  scriptInserts_ = instantane.scriptInserts;
  FixerTitre();

  // Les listes ne se refont que si elles ont changé : un abandon qui n'y a pas touché laisse
  // aussi leur défilement.
  bool memesChamps = lesCh->count() == static_cast<int>(instantane.champs.size());
  for (int k = 0; memesChamps && k < lesCh->count(); ++k)
    memesChamps = lesCh->item(k)->text() == instantane.champs[static_cast<std::size_t>(k)].texte;
  {
    const QSignalBlocker silence(lesCh);
    if (!memesChamps) {
      std::vector<QString> entrees;
      for (const Instantane::Champ& champ : instantane.champs) entrees.push_back(champ.texte);
      RemplirChamps(entrees);
    }
    for (int k = 0; k < lesCh->count(); ++k)
      lesCh->item(k)->setSelected(instantane.champs[static_cast<std::size_t>(k)].choisi);
    if (lesCh->currentRow() != instantane.ligneCourante)
      lesCh->setCurrentRow(instantane.ligneCourante, QItemSelectionModel::NoUpdate);
  }
  MontrerIntervalles();
  if (lesCh->verticalScrollBar()->value() != instantane.defilement) {
    // Les bornes de défilement d'une liste refaite ne sont posées qu'à sa mise en page.
    lesCh->doItemsLayout();
    lesDt->doItemsLayout();
    lesCh->verticalScrollBar()->setValue(instantane.defilement);
  }

  pnChamps->setVisible(instantane.pnChamps);
  btFicSortie->setVisible(instantane.btFicSortie);
  btMajDate->setVisible(instantane.btMajDate);
  gbDecale->setVisible(instantane.gbDecale);
  FixerEtat(instantane.etat);
}

}  // namespace morvelle
