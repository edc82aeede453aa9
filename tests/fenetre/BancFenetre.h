// Banc d'essai de la fenêtre : une fenêtre montrée avec des dialogues doublés, des scripts écrits
// dans un dossier temporaire, les boîtes de message relevées au lieu d'être montrées.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <deque>
#include <memory>
#include <optional>

#include "DialogueFichierTest.h"
#include "interface/BoiteMessage.h"
#include "interface/DialogueJusqua.h"
#include "interface/UPrinc.h"

namespace morvelle::test {

class BancFenetre {
 public:
  BancFenetre() {
    auto ouverture = std::make_unique<DialogueFichierTest>();
    auto enregistrement = std::make_unique<DialogueFichierTest>();
    opd = ouverture.get();
    svd = enregistrement.get();
    fenetre = std::make_unique<TFPrinc>(std::move(ouverture), std::move(enregistrement));
    BoiteMessage::Intercepter([this](const BoiteMessage::Affichage& boite) {
      boites.append(boite);
      etatsSousBoite.append(Etat());
    });
    DialogueJusqua::Intercepter([this](const DialogueJusqua::Demande& demande) -> std::optional<QDate> {
      demandesJusqua.append(demande);
      if (reponsesJusqua.empty()) {
        ++nbJusquaInattendus;
        return std::nullopt;
      }
      std::optional<QDate> reponse = reponsesJusqua.front();
      reponsesJusqua.pop_front();
      return reponse;
    });
    fenetre->show();
    exposee = QTest::qWaitForWindowExposed(fenetre.get());
  }
  ~BancFenetre() {
    BoiteMessage::Intercepter({});
    DialogueJusqua::Intercepter({});
  }
  BancFenetre(const BancFenetre&) = delete;
  BancFenetre& operator=(const BancFenetre&) = delete;

  QString Chemin(const QString& nom) const { return dossier.filePath(nom); }

  QString Ecrire(const QString& nom, const QByteArray& contenu) const {
    QFile fichier(Chemin(nom));
    if (!fichier.open(QIODevice::WriteOnly)) return {};
    fichier.write(contenu);
    return fichier.fileName();
  }

  static QByteArray Lire(const QString& chemin) {
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly)) return "<illisible>";
    return fichier.readAll();
  }

  template <typename Controle = QWidget>
  Controle* Trouver(const char* nom) const {
    return fenetre->findChild<Controle*>(QString::fromLatin1(nom));
  }

  QString Etat() const { return Trouver<QStatusBar>("stbEtat")->currentMessage(); }
  bool Visible(const char* nom) const { return Trouver(nom)->isVisible(); }

  // Un vrai clic, refusé (faux) quand le bouton n'est pas là pour l'utilisateur.
  bool Cliquer(const char* nom) const {
    auto* bouton = Trouver<QAbstractButton>(nom);
    if (bouton == nullptr || !bouton->isVisible() || !bouton->isEnabled()) return false;
    QTest::mouseClick(bouton, Qt::LeftButton);
    return true;
  }

  // Clic sur l'entrée `position` de lesCh ; avec Ctrl, l'entrée bascule sans toucher aux autres.
  bool CliquerChamp(int position, Qt::KeyboardModifiers touches = {}) const {
    auto* lesCh = Trouver<QListWidget>("lesCh");
    if (!lesCh->isVisible() || position >= lesCh->count()) return false;
    const QRect rect = lesCh->visualItemRect(lesCh->item(position));
    QTest::mouseClick(lesCh->viewport(), Qt::LeftButton, touches, rect.center());
    return true;
  }

  // Vide la zone du nombre au clavier puis tape `texte`.
  void TaperNombre(const QString& texte) const {
    auto* edNombre = Trouver<QLineEdit>("edNombre");
    QTest::mouseClick(edNombre, Qt::LeftButton);
    QTest::keyClick(edNombre, Qt::Key_End);
    for (qsizetype i = edNombre->text().size(); i > 0; --i) QTest::keyClick(edNombre, Qt::Key_Backspace);
    QTest::keyClicks(edNombre, texte);
  }

  // Dépose le fichier `chemin` au milieu de la fenêtre ; vrai quand la fenêtre l'a accepté à
  // l'approche.
  bool Deposer(const QString& chemin) const {
    QMimeData donnees;
    donnees.setUrls({QUrl::fromLocalFile(chemin)});
    const QPoint point = fenetre->rect().center();
    QDragEnterEvent entree(point, Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(fenetre.get(), &entree);
    QDropEvent depot(QPointF(point), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(fenetre.get(), &depot);
    return entree.isAccepted();
  }

  QStringList Entrees(const char* liste) const {
    QStringList textes;
    auto* widget = Trouver<QListWidget>(liste);
    for (int i = 0; i < widget->count(); ++i) textes << widget->item(i)->text();
    return textes;
  }

  // Joue une suite d'actions : « opd:nom » et « svd:nom » préparent la réponse du dialogue
  // (« - » abandonne), « jusqua:AAAA-MM-JJ » celle du dialogue « Jusqu'à aujourd'hui… »,
  // « clic:bouton » clique, « champ:k » et « ctrl:k » cliquent l'entrée k de lesCh, sans ou
  // avec Ctrl, « nombre:N » tape N dans la zone du nombre.
  bool Jouer(const QStringList& actions) const {
    for (const QString& action : actions) {
      const QString genre = action.section(QLatin1Char(':'), 0, 0);
      const QString argument = action.section(QLatin1Char(':'), 1);
      if (genre == QLatin1String("opd") || genre == QLatin1String("svd")) {
        auto* dialogue = genre == QLatin1String("opd") ? opd : svd;
        if (argument == QLatin1String("-"))
          dialogue->Abandonner();
        else
          dialogue->Accepter(Chemin(argument));
      } else if (genre == QLatin1String("jusqua")) {
        std::optional<QDate> reponse;
        if (argument != QLatin1String("-")) reponse = QDate::fromString(argument, Qt::ISODate);
        reponsesJusqua.push_back(reponse);
      } else if (genre == QLatin1String("clic")) {
        if (!Cliquer(argument.toLatin1().constData())) return false;
      } else if (genre == QLatin1String("champ") || genre == QLatin1String("ctrl")) {
        const Qt::KeyboardModifiers touches = genre == QLatin1String("ctrl") ? Qt::ControlModifier : Qt::NoModifier;
        if (!CliquerChamp(argument.toInt(), touches)) return false;
      } else if (genre == QLatin1String("nombre")) {
        if (!Visible("edNombre")) return false;
        TaperNombre(argument);
      } else {
        return false;
      }
    }
    return true;
  }

  // Les scripts que les suites d'actions nomment.
  void EcrireScripts() const;

  // Le script de l'exemple lu, son premier champ choisi, la sortie nommée, puis `actions`.
  static QStringList Prete(QStringList actions = {}) {
    return QStringList{"opd:commandes.sql", "clic:btSelectCrea", "champ:0", "svd:sortie.txt", "clic:btFicSortie"} +
           actions;
  }

  // Ce que l'utilisateur voit de la fenêtre, une ligne par élément, pour comparer deux moments :
  // listes et choix, contrôles montrés, ligne d'état, titre, réglages.
  QStringList Photo() const {
    QStringList photo;
    auto* lesCh = Trouver<QListWidget>("lesCh");
    for (int i = 0; i < lesCh->count(); ++i)
      photo
          << QStringLiteral("lesCh %1%2").arg(lesCh->item(i)->text(), lesCh->item(i)->isSelected() ? " [choisi]" : "");
    photo << QStringLiteral("lesCh défilée à %1").arg(lesCh->verticalScrollBar()->value());
    for (const QString& texte : Entrees("lesDt")) photo << QStringLiteral("lesDt ") + texte;
    for (const char* nom : {"pnChamps", "btFicSortie", "btMajDate", "gbDecale", "barreLecture"})
      photo << QString::fromLatin1(nom) + (Trouver(nom)->isHidden() ? " caché" : " montré");
    for (const char* nom : {"btSelectCrea", "btFicSortie", "btMajDate", "btQuitter"})
      if (!Trouver(nom)->isEnabled()) photo << QString::fromLatin1(nom) + " grisé";
    photo << QStringLiteral("état ") + Etat() << QStringLiteral("titre ") + fenetre->windowTitle();
    for (const char* nom : {"rdAmj", "rdJma", "chkMillesime", "chkHorodatage", "rdPlus", "rdMoins", "rdJour", "rdMois",
                            "rdAn", "chkConserve"})
      if (Trouver<QAbstractButton>(nom)->isChecked()) photo << QString::fromLatin1(nom) + " coché";
    photo << QStringLiteral("edNombre ") + Trouver<QLineEdit>("edNombre")->text();
    return photo;
  }

  // Tous les dialogues ont eu la réponse préparée, et aucun n'est venu en plus.
  bool DialoguesJoues() const {
    return opd->nbInattendus == 0 && svd->nbInattendus == 0 && opd->nbReponsesRestantes() == 0 &&
           svd->nbReponsesRestantes() == 0 && nbJusquaInattendus == 0 && reponsesJusqua.empty();
  }

  QTemporaryDir dossier;
  DialogueFichierTest* opd = nullptr;
  DialogueFichierTest* svd = nullptr;
  std::unique_ptr<TFPrinc> fenetre;
  QList<BoiteMessage::Affichage> boites;
  QStringList etatsSousBoite;  // ligne d'état au moment où chaque boîte s'est montrée
  // Préparées par Jouer comme celles des dialogues de fichiers ; rien : abandon.
  mutable std::deque<std::optional<QDate>> reponsesJusqua;
  QList<DialogueJusqua::Demande> demandesJusqua;
  int nbJusquaInattendus = 0;
  bool exposee = false;
};

// Dates de la liste des intervalles au format français le temps d'un test, même s'il échoue.
struct LocaleFrancaise {
  LocaleFrancaise() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
  ~LocaleFrancaise() { QLocale::setDefault(QLocale::system()); }
  LocaleFrancaise(const LocaleFrancaise&) = delete;
  LocaleFrancaise& operator=(const LocaleFrancaise&) = delete;
};

// Le script de l'exemple complet : les insertions dans le script de création, une instruction sur
// deux lignes.
inline const QByteArray scriptCommandes =
    "CREATE TABLE Commande (id INTEGER, dateCde DATE, montant NUMERIC(10,2), livraison DATETIME);\n"
    "INSERT INTO Commande VALUES (1, '2004-01-31', 12.5, '2004-02-15');\n"
    "insert into Commande (livraison, id) values ('2004-03-01',\n"
    "2);\n";

inline const QByteArray scriptSansDate =
    "CREATE TABLE Client (id INTEGER, nom VARCHAR(20));\n"
    "INSERT INTO Client VALUES (1, 'Durand');\n";

// Définitions seules : le script des insertions est demandé à part.
inline const QByteArray scriptCreationSeule =
    "CREATE TABLE Commande (id INTEGER,\n"
    "  dateCde DATE);\n";

inline const QByteArray scriptInserts =
    "-- insertions\n"
    "INSERT INTO Commande VALUES (1, '2010-06-15');\n"
    "INSERT INTO Commande VALUES (2, '2011-07-01');\n";

// Chaque ligne finit par CR LF en sortie.
inline QByteArray EnCrLf(QByteArray texte) { return texte.replace("\n", "\r\n"); }

inline void BancFenetre::EcrireScripts() const {
  Ecrire(QStringLiteral("commandes.sql"), scriptCommandes);
  Ecrire(QStringLiteral("sansDate.sql"), scriptSansDate);
  Ecrire(QStringLiteral("creationSeule.sql"), scriptCreationSeule);
  Ecrire(QStringLiteral("inserts.sql"), scriptInserts);
}

}  // namespace morvelle::test
