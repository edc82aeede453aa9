// La fenêtre avec ses vrais dialogues de fichiers et ses vraies boîtes, menés comme un utilisateur
// le ferait : titres et filtres montrés, nom tapé relatif à un sous-dossier puis repris, boîtes
// de compte rendu et d'erreur centrées sur l'écran.
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>

#include "interface/Demarrage.h"
#include "interface/UPrinc.h"

namespace {

const QString titreCreation = QString::fromUtf8("Sélectionner le script de création des tables");
const QString titreInserts = QString::fromUtf8("Sélectionner le script comportant les insertions");
const QString titreSortie = QString::fromUtf8("Saisir le nom du script de sortie");
const QString datesInvalides =
    QString::fromUtf8("Mauvais format de date ou date invalide : des mises à jour n'ont pas été faites");

// Joue une étape par fenêtre modale qui s'ouvre, dans l'ordre ; une fenêtre de plus est refusée
// et comptée.
class Scenario {
 public:
  using Etape = std::function<void(QWidget& modale)>;

  explicit Scenario(std::deque<Etape> etapes) : etapes_(std::move(etapes)) {
    minuterie_.setInterval(10);
    QObject::connect(&minuterie_, &QTimer::timeout, [this] { Suivre(); });
    minuterie_.start();
  }

  // Filet : passé ce délai, toute fenêtre modale est refusée, le test échoue sans rester bloqué.
  static constexpr qint64 msMax = 10000;

  bool Joue() const { return etapes_.empty() && nbInattendues_ == 0; }

 private:
  void Suivre() {
    QWidget* modale = QApplication::activeModalWidget();
    if (modale == nullptr || modale == derniere_) return;
    derniere_ = modale;
    // Montrée, elle peut n'être active qu'un peu plus tard : l'étape se joue de toute façon.
    (void)QTest::qWaitForWindowActive(modale);
    if (etapes_.empty() || QDateTime::currentMSecsSinceEpoch() > limite_) {
      ++nbInattendues_;
      if (auto* dialogue = qobject_cast<QDialog*>(modale)) dialogue->reject();
      return;
    }
    Etape etape = std::move(etapes_.front());
    etapes_.pop_front();
    etape(*modale);
  }

  std::deque<Etape> etapes_;
  QPointer<QWidget> derniere_;
  int nbInattendues_ = 0;
  qint64 limite_ = QDateTime::currentMSecsSinceEpoch() + msMax;
  QTimer minuterie_;
};

QStringList Filtres(QFileDialog& dialogue) {
  QStringList libelles;
  auto* types = dialogue.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  for (int i = 0; i < types->count(); ++i) libelles << types->itemText(i);
  return libelles;
}

// Le nom posé d'un coup : tapé lettre à lettre, il ouvrirait la liste de complétion, qui
// prendrait la touche Entrée.
void Taper(QFileDialog& dialogue, const QString& nom) {
  auto* zone = dialogue.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  zone->setText(nom);
  QTest::keyClick(zone, Qt::Key_Return);
}

// Relève titre et filtres du dialogue puis tape le nom.
Scenario::Etape Dialogue(QString* titre, QStringList* filtres, const QString& nom) {
  return [=](QWidget& modale) {
    auto* dialogue = qobject_cast<QFileDialog*>(&modale);
    if (dialogue == nullptr) return;
    *titre = dialogue->windowTitle();
    if (filtres != nullptr) *filtres = Filtres(*dialogue);
    Taper(*dialogue, nom);
  };
}

// Relève le texte de la boîte et son écart au centre de l'écran, puis la ferme ; avec `details`,
// aussi le texte détaillé et les libellés des boutons.
Scenario::Etape Boite(QString* texte, QPoint* ecart, QStringList* details = nullptr) {
  return [=](QWidget& modale) {
    auto* boite = qobject_cast<QMessageBox*>(&modale);
    if (boite == nullptr) return;
    if (details != nullptr) {
      *details << boite->detailedText();
      for (QAbstractButton* bouton : boite->buttons()) *details << bouton->text();
    }
    *texte = boite->windowTitle() + QStringLiteral(" : ") + boite->text();
    if (!boite->informativeText().isEmpty()) *texte += QStringLiteral(" / ") + boite->informativeText();
    *ecart = boite->frameGeometry().center() - boite->screen()->availableGeometry().center();
    boite->accept();
  };
}

bool Centree(QPoint ecart) { return qAbs(ecart.x()) <= 1 && qAbs(ecart.y()) <= 1; }

}  // namespace

class TestVraisDialogues : public QObject {
  Q_OBJECT

 private:
  QString Ecrire(const QString& nom, const QByteArray& contenu) {
    QFile fichier(dossier_.filePath(nom));
    if (!fichier.open(QIODevice::WriteOnly)) return {};
    fichier.write(contenu);
    return fichier.fileName();
  }

  template <typename Controle = QWidget>
  static Controle* Trouver(morvelle::TFPrinc& fenetre, const char* nom) {
    return fenetre.findChild<Controle*>(QString::fromLatin1(nom));
  }

 private slots:
  void initTestCase() {
    QVERIFY(configuration_.isValid() && dossier_.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configuration_.path()));
    morvelle::PreparerApplication();
  }

  // Le déroulement complet avec deux scripts : chaque dialogue a son titre exact et ses filtres,
  // le titre de la fenêtre nomme le script lu, la boîte de compte rendu est centrée.
  void deroulement() {
    const QString creation = Ecrire(QStringLiteral("creation.sql"), "CREATE TABLE T (id INTEGER, d DATE);\n");
    const QString inserts =
        Ecrire(QStringLiteral("inserts.sql"), "INSERT INTO T VALUES (1, '2004-02-30'), (2, '2004-05-17');\n");
    morvelle::TFPrinc fenetre;
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    QCOMPARE(fenetre.windowTitle(), QStringLiteral("Morvelle"));

    QString titre1, titre2, titre3, boite;
    QStringList filtresOuverture, filtresSortie, details;
    QPoint ecart;
    {
      Scenario scenario({Dialogue(&titre1, &filtresOuverture, creation), Dialogue(&titre2, nullptr, inserts)});
      QTest::mouseClick(Trouver<QPushButton>(fenetre, "btSelectCrea"), Qt::LeftButton);
      QVERIFY(scenario.Joue());
    }
    QCOMPARE(titre1, titreCreation);
    QCOMPARE(titre2, titreInserts);
    // Les types tels quels, puis les scripts compressés dans le même style.
    QCOMPARE(filtresOuverture,
             (QStringList{QStringLiteral("Fichier script (*.txt, *.sql)"), QStringLiteral("Tous les fichiers"),
                          QString::fromUtf8("Fichier script compressé par gzip (*.txt.gz, *.sql.gz)"),
                          QString::fromUtf8("Fichier script compressé par zstd (*.txt.zst, *.sql.zst)")}));
    QCOMPARE(fenetre.windowTitle(), QString::fromUtf8("creation.sql \u2014 Morvelle"));

    auto* lesCh = Trouver<QListWidget>(fenetre, "lesCh");
    QTest::mouseClick(lesCh->viewport(), Qt::LeftButton, {}, lesCh->visualItemRect(lesCh->item(0)).center());
    {
      Scenario scenario({Dialogue(&titre3, &filtresSortie, QStringLiteral("sortie"))});
      QTest::mouseClick(Trouver<QPushButton>(fenetre, "btFicSortie"), Qt::LeftButton);
      QVERIFY(scenario.Joue());
    }
    QCOMPARE(titre3, titreSortie);
    QCOMPARE(filtresSortie, (QStringList{QStringLiteral("Fichier texte (*.txt)"), QStringLiteral("Script sql (*.sql)"),
                                         QStringLiteral("Tous les fichiers"),
                                         QString::fromUtf8("Script sql compressé par gzip (*.sql.gz)"),
                                         QString::fromUtf8("Script sql compressé par zstd (*.sql.zst)")}));
    QCOMPARE(Trouver<QStatusBar>(fenetre, "stbEtat")->currentMessage(),
             QDir::toNativeSeparators(dossier_.filePath(QStringLiteral("sortie.txt"))));
    {
      Scenario scenario({Boite(&boite, &ecart, &details)});
      QTest::mouseClick(Trouver<QPushButton>(fenetre, "btMajDate"), Qt::LeftButton);
      QVERIFY(scenario.Joue());
    }
    QCOMPARE(boite, QStringLiteral("Morvelle : ") + datesInvalides);
    // Le compte du champ et les valeurs laissées telles quelles derrière le bouton des détails.
    QVERIFY2(details.size() == 3 && details.contains(QStringLiteral("OK")), qPrintable(details.join(" | ")));
    QCOMPARE(details.first(),
             QString::fromUtf8("T.d : 0 date décalée, 1 valeur non convertie\nligne 1\tT.d\t'2004-02-30'"));
    QVERIFY2(Centree(ecart), qPrintable(QStringLiteral("%1, %2").arg(ecart.x()).arg(ecart.y())));
    QCOMPARE(fenetre.windowTitle(), QString::fromUtf8("creation.sql \u2014 Morvelle"));
  }

  // Un script introuvable : boîte d'erreur centrée qui le nomme, la fenêtre restée sur le script
  // lu avant.
  void erreurCentree() {
    const QString commandes =
        Ecrire(QStringLiteral("commandes.sql"), "CREATE TABLE C (d DATE);\nINSERT INTO C VALUES ('2004-01-31');\n");
    morvelle::TFPrinc fenetre;
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    QString titre, boite;
    QPoint ecart;
    {
      Scenario scenario({Dialogue(&titre, nullptr, commandes)});
      QTest::mouseClick(Trouver<QPushButton>(fenetre, "btSelectCrea"), Qt::LeftButton);
      QVERIFY(scenario.Joue());
    }
    QCOMPARE(fenetre.windowTitle(), QString::fromUtf8("commandes.sql \u2014 Morvelle"));
    {
      Scenario scenario(
          {Dialogue(&titre, nullptr, dossier_.filePath(QStringLiteral("absent.sql"))), Boite(&boite, &ecart)});
      QTest::mouseClick(Trouver<QPushButton>(fenetre, "btSelectCrea"), Qt::LeftButton);
      QVERIFY(scenario.Joue());
    }
    QCOMPARE(boite, QStringLiteral("Morvelle : Fichier introuvable. / ") +
                        QDir::toNativeSeparators(dossier_.filePath(QStringLiteral("absent.sql"))));
    QVERIFY2(Centree(ecart), qPrintable(QStringLiteral("%1, %2").arg(ecart.x()).arg(ecart.y())));
    QCOMPARE(fenetre.windowTitle(), QString::fromUtf8("commandes.sql \u2014 Morvelle"));
    QCOMPARE(Trouver<QListWidget>(fenetre, "lesCh")->count(), 1);
  }

  // La sortie nommée dans le vrai dialogue : un nom compressé tapé en entier reste tel quel, un
  // nom sans extension prend celle du type choisi ; le script s'écrit compressé.
  void sortieCompressee_data() {
    QTest::addColumn<int>("type");  // rang dans la liste des types du dialogue de sortie
    QTest::addColumn<QString>("saisi");
    QTest::addColumn<QString>("obtenu");
    QTest::addColumn<QByteArray>("signature");
    QTest::newRow("nom complet sous le type texte") << 0 << "x.sql.gz"
                                                    << "x.sql.gz" << QByteArray("\x1f\x8b");
    QTest::newRow("type gzip, nom sans extension") << 3 << "sortie"
                                                   << "sortie.sql.gz" << QByteArray("\x1f\x8b");
    QTest::newRow("type zstd, nom sans extension") << 4 << "sortie"
                                                   << "sortie.sql.zst" << QByteArray("\x28\xb5\x2f\xfd");
  }

  void sortieCompressee() {
    QFETCH(int, type);
    QFETCH(QString, saisi);
    QFETCH(QString, obtenu);
    QFETCH(QByteArray, signature);
    QTemporaryDir dossier;
    const QString script = dossier.filePath(QStringLiteral("commandes.sql"));
    {
      QFile fichier(script);
      QVERIFY(fichier.open(QIODevice::WriteOnly));
      fichier.write("CREATE TABLE C (d DATE);\nINSERT INTO C VALUES ('2004-01-31');\n");
    }
    morvelle::TFPrinc fenetre;
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    QString titre;
    {
      Scenario scenario({Dialogue(&titre, nullptr, script)});
      QTest::mouseClick(Trouver<QPushButton>(fenetre, "btSelectCrea"), Qt::LeftButton);
      QVERIFY(scenario.Joue());
    }
    auto* lesCh = Trouver<QListWidget>(fenetre, "lesCh");
    QTest::mouseClick(lesCh->viewport(), Qt::LeftButton, {}, lesCh->visualItemRect(lesCh->item(0)).center());
    {
      Scenario scenario({[&](QWidget& modale) {
        auto* dialogue = qobject_cast<QFileDialog*>(&modale);
        if (dialogue == nullptr) return;
        auto* types = dialogue->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        while (types->currentIndex() < type) QTest::keyClick(types, Qt::Key_Down);
        dialogue->setDirectory(dossier.path());
        Taper(*dialogue, saisi);
      }});
      QTest::mouseClick(Trouver<QPushButton>(fenetre, "btFicSortie"), Qt::LeftButton);
      QVERIFY(scenario.Joue());
    }
    const QString sortie = dossier.filePath(obtenu);
    QCOMPARE(Trouver<QStatusBar>(fenetre, "stbEtat")->currentMessage(), QDir::toNativeSeparators(sortie));
    QTest::mouseClick(Trouver<QPushButton>(fenetre, "btMajDate"), Qt::LeftButton);
    QCOMPARE(Trouver<QStatusBar>(fenetre, "stbEtat")->currentMessage(),
             QString::fromUtf8("Fin du traitement : 0 date décalée dans 0 champ"));
    QFile ecrit(sortie);
    QVERIFY(ecrit.open(QIODevice::ReadOnly));
    QCOMPARE(ecrit.read(signature.size()), signature);
  }

  // « exemples/commandes.sql » tapé depuis le dossier du projet : lu, puis repris tel quel quand le
  // dialogue se rouvre dans « exemples », sans « Nom de fichier incorrect. ».
  void nomTapeAvecSonDossier() {
    QVERIFY(QDir(dossier_.path()).mkpath(QStringLiteral("projet/exemples")));
    Ecrire(QStringLiteral("projet/exemples/commandes.sql"),
           "CREATE TABLE C (d DATE);\nINSERT INTO C VALUES ('2004-01-31');\n");
    const QString courant = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dossier_.filePath(QStringLiteral("projet"))));
    morvelle::TFPrinc fenetre;
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    QString titre, nomMontre, dossierMontre;
    {
      Scenario scenario({[](QWidget& modale) {
        auto* dialogue = qobject_cast<QFileDialog*>(&modale);
        if (dialogue == nullptr) return;
        dialogue->setDirectory(QDir::currentPath());
        Taper(*dialogue, QStringLiteral("exemples/commandes.sql"));
      }});
      QTest::mouseClick(Trouver<QPushButton>(fenetre, "btSelectCrea"), Qt::LeftButton);
      QVERIFY(scenario.Joue());
    }
    QCOMPARE(Trouver<QListWidget>(fenetre, "lesCh")->count(), 1);
    {
      Scenario scenario({[&](QWidget& modale) {
        auto* dialogue = qobject_cast<QFileDialog*>(&modale);
        if (dialogue == nullptr) return;
        nomMontre = dialogue->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        dossierMontre = dialogue->directory().absolutePath();
        QTest::keyClick(dialogue->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), Qt::Key_Return);
      }});
      QTest::mouseClick(Trouver<QPushButton>(fenetre, "btSelectCrea"), Qt::LeftButton);
      // Une boîte d'erreur serait une fenêtre de plus que le scénario n'attend pas.
      QVERIFY(scenario.Joue());
    }
    QVERIFY(QDir::setCurrent(courant));
    QCOMPARE(nomMontre, QStringLiteral("commandes.sql"));
    QCOMPARE(dossierMontre, QDir(dossier_.filePath(QStringLiteral("projet/exemples"))).absolutePath());
    QCOMPARE(Trouver<QListWidget>(fenetre, "lesCh")->count(), 1);
    QCOMPARE(fenetre.windowTitle(), QString::fromUtf8("commandes.sql \u2014 Morvelle"));
  }

 private:
  QTemporaryDir configuration_;
  QTemporaryDir dossier_;
};

QTEST_MAIN(TestVraisDialogues)
#include "test_vrais_dialogues.moc"
