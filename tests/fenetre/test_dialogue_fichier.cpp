// Les vrais dialogues de fichiers, menés au clavier : filtres, nom absent accepté, nom et filtre
// gardés, abandon, extension par défaut, pas de question avant de remplacer.
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>

#include "interface/DialogueFichierQt.h"

using morvelle::DialogueFichierQt;

namespace {

const QString libelleScripts = QString::fromUtf8("Fichier script (*.txt, *.sql)");
const QString libelleTous = QString::fromUtf8("Tous les fichiers");

std::unique_ptr<DialogueFichierQt> Ouverture() {
  return std::make_unique<DialogueFichierQt>(
      nullptr, DialogueFichierQt::Mode::ouverture,
      QList<DialogueFichierQt::Filtre>{{libelleScripts, QStringLiteral("*.txt *.sql")}, {libelleTous, "*"}});
}

std::unique_ptr<DialogueFichierQt> Enregistrement() {
  return std::make_unique<DialogueFichierQt>(
      nullptr, DialogueFichierQt::Mode::enregistrement,
      QList<DialogueFichierQt::Filtre>{
          {"Fichier texte (*.txt)", "*.txt"}, {"Script sql (*.sql)", "*.sql"}, {libelleTous, "*"}},
      QStringLiteral("txt"));
}

QStringList Libelles(QFileDialog& dialogue) {
  QStringList libelles;
  auto* types = dialogue.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  for (int i = 0; i < types->count(); ++i) libelles << types->itemText(i);
  return libelles;
}

// Mène le dialogue que `Executer` ouvre : `action` reçoit le dialogue montré, avec la zone qui a
// le clavier. Une question venue après (remplacer ?) est refusée et relevée.
struct Conduite {
  std::function<void(QFileDialog&, QWidget* focus)> action;
  bool dialogueVu = false;
  bool dialogueActif = false;
  bool questionPosee = false;

  bool Executer(DialogueFichierQt& dialogue) {
    auto* attente = new QTimer;
    attente->setInterval(10);
    QObject::connect(attente, &QTimer::timeout, attente, [this, attente] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* question = qobject_cast<QMessageBox*>(modal)) {
        questionPosee = true;
        question->reject();
        return;
      }
      auto* fichier = qobject_cast<QFileDialog*>(modal);
      if (fichier == nullptr || dialogueVu) return;
      dialogueVu = true;
      // Le dialogue peut être montré avant d'être actif : la zone qui aura le clavier est celle
      // qu'il a retenue.
      dialogueActif = QTest::qWaitForWindowActive(fichier);
      action(*fichier, fichier->focusWidget());
    });
    attente->start();
    const bool accepte = dialogue.Executer();
    delete attente;
    return accepte;
  }
};

QLineEdit* ZoneNom(QFileDialog& dialogue) { return dialogue.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

// Choix d'un type de fichier comme l'utilisateur le fait, au clavier dans la liste des types.
void ChoisirType(QFileDialog& dialogue, int index) {
  auto* types = dialogue.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  while (types->currentIndex() < index) QTest::keyClick(types, Qt::Key_Down);
  while (types->currentIndex() > index) QTest::keyClick(types, Qt::Key_Up);
}

void Taper(QFileDialog& dialogue, const QString& nom) {
  QLineEdit* zone = ZoneNom(dialogue);
  zone->selectAll();
  QTest::keyClicks(zone, nom);
  QTest::keyClick(zone, Qt::Key_Return);
}

}  // namespace

class TestDialogueFichier : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Le dialogue garde ses réglages (colonnes, dossiers visités) dans le dossier de
    // configuration : celui du banc.
    QVERIFY(configuration_.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configuration_.path()));
  }

  void construction_data() {
    QTest::addColumn<bool>("ouverture");
    QTest::addColumn<QStringList>("libelles");
    QTest::addColumn<QString>("suffixe");
    QTest::newRow("ouverture") << true << QStringList{libelleScripts, libelleTous} << QString();
    QTest::newRow("enregistrement") << false << QStringList{"Fichier texte (*.txt)", "Script sql (*.sql)", libelleTous}
                                    << QStringLiteral("txt");
  }

  void construction() {
    QFETCH(bool, ouverture);
    auto dialogue = ouverture ? Ouverture() : Enregistrement();
    dialogue->FixerTitre(QStringLiteral("Titre posé"));
    auto qt = dialogue->Construire();
    QCOMPARE(qt->windowTitle(), QStringLiteral("Titre posé"));
    QVERIFY(qt->testOption(QFileDialog::DontUseNativeDialog));
    QVERIFY(qt->testOption(QFileDialog::DontConfirmOverwrite));
    QCOMPARE(qt->fileMode(), QFileDialog::AnyFile);
    QCOMPARE(qt->acceptMode(), ouverture ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    QTEST(qt->defaultSuffix(), "suffixe");
    QTEST(Libelles(*qt), "libelles");
    QFETCH(QStringList, libelles);
    QCOMPARE(dialogue->filtre(), libelles.first());
    QCOMPARE(dialogue->nomFichier(), QString());
    // La sortie d'un dossier d'export : un dossier, sans extension ajoutée à son nom.
    dialogue->ChoisirDossier(true);
    auto pourDossier = dialogue->Construire();
    QCOMPARE(pourDossier->fileMode(), QFileDialog::Directory);
    QCOMPARE(pourDossier->defaultSuffix(), QString());
  }

  // Les motifs filtrent vraiment, sans tenir compte de la casse.
  void filtres_data() {
    QTest::addColumn<int>("filtre");
    QTest::addColumn<QStringList>("montres");
    QTest::newRow("scripts") << 0 << QStringList{"a.txt", "b.sql", "c.SQL"};
    QTest::newRow("tous les fichiers") << 1 << QStringList{"a.txt", "b.sql", "c.SQL", "d.csv", "e"};
  }

  void filtres() {
    QFETCH(int, filtre);
    QTemporaryDir dossier;
    for (const char* nom : {"a.txt", "b.sql", "c.SQL", "d.csv", "e"}) {
      QFile fichier(dossier.filePath(QString::fromLatin1(nom)));
      QVERIFY(fichier.open(QIODevice::WriteOnly));
    }
    auto dialogue = Ouverture();
    dialogue->FixerNomFichier(dossier.filePath(QStringLiteral("a.txt")));
    auto qt = dialogue->Construire();
    qt->show();
    ChoisirType(*qt, filtre);
    auto* modele = qt->findChild<QFileSystemModel*>();
    QVERIFY(modele != nullptr);
    QFETCH(QStringList, montres);
    const QModelIndex racine = modele->index(dossier.path());
    // Le modèle lit le dossier en tâche de fond ; les fichiers écartés sont cachés ou grisés.
    const int nbAttendus = modele->nameFilterDisables() ? 5 : static_cast<int>(montres.size());
    QTRY_COMPARE(modele->rowCount(racine), nbAttendus);
    QStringList actifs;
    for (int i = 0; i < modele->rowCount(racine); ++i) {
      const QModelIndex entree = modele->index(i, 0, racine);
      if (modele->flags(entree) & Qt::ItemIsEnabled) actifs << modele->fileName(entree);
    }
    actifs.sort();
    QCOMPARE(actifs, montres);
  }

  // La zone du nom a le clavier à l'ouverture ; un nom qui n'existe pas est accepté tel quel.
  void ouvrirNomAbsent() {
    QTemporaryDir dossier;
    auto dialogue = Ouverture();
    dialogue->FixerNomFichier(dossier.filePath(QStringLiteral("rien.sql")));
    bool focusDansLeNom = false;
    Conduite conduite{[&](QFileDialog& qt, QWidget* focus) {
      focusDansLeNom = focus == ZoneNom(qt);
      Taper(qt, QStringLiteral("absent.sql"));
    }};
    QVERIFY(conduite.Executer(*dialogue));
    QVERIFY(conduite.dialogueActif);
    QVERIFY(focusDansLeNom);
    QCOMPARE(dialogue->nomFichier(), dossier.filePath(QStringLiteral("absent.sql")));
  }

  // Le nom et le filtre acceptés reviennent à l'usage suivant ; un abandon ne change ni l'un ni
  // l'autre.
  void nomEtFiltreGardes() {
    QTemporaryDir dossier;
    auto dialogue = Ouverture();
    dialogue->FixerNomFichier(dossier.filePath(QStringLiteral("depart.sql")));
    Conduite choix{[](QFileDialog& qt, QWidget*) {
      ChoisirType(qt, 1);
      Taper(qt, QStringLiteral("garde.dat"));
    }};
    QVERIFY(choix.Executer(*dialogue));
    const QString garde = dossier.filePath(QStringLiteral("garde.dat"));
    QCOMPARE(dialogue->nomFichier(), garde);
    QCOMPARE(dialogue->filtre(), libelleTous);

    QString nomMontre, dossierMontre, filtreMontre;
    Conduite abandon{[&](QFileDialog& qt, QWidget*) {
      nomMontre = ZoneNom(qt)->text();
      dossierMontre = qt.directory().absolutePath();
      filtreMontre = qt.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->currentText();
      ChoisirType(qt, 0);
      ZoneNom(qt)->setText(QStringLiteral("autre.sql"));
      QTest::keyClick(ZoneNom(qt), Qt::Key_Escape);
    }};
    QVERIFY(!abandon.Executer(*dialogue));
    QCOMPARE(nomMontre, QStringLiteral("garde.dat"));
    QCOMPARE(dossierMontre, QDir(dossier.path()).absolutePath());
    QCOMPARE(filtreMontre, libelleTous);
    QCOMPARE(dialogue->nomFichier(), garde);
    QCOMPARE(dialogue->filtre(), libelleTous);
  }

  // L'extension ajoutée à un nom qui n'en a pas est celle du type choisi, .txt pour tous les
  // fichiers ; un nom qui a un point reste tel quel, même sous un autre type.
  void enregistrer_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("saisi");
    QTest::addColumn<QString>("obtenu");
    QTest::newRow("sans extension : .txt ajouté") << 0 << "sortie"
                                                  << "sortie.txt";
    QTest::newRow("extension gardée") << 0 << "sortie.sql"
                                      << "sortie.sql";
    QTest::newRow("fichier existant, sans question") << 0 << "existant.txt"
                                                     << "existant.txt";
    QTest::newRow("script compressé nommé en entier") << 0 << "x.sql.gz"
                                                      << "x.sql.gz";
    QTest::newRow("type *.sql : .sql ajouté") << 1 << "sortie"
                                              << "sortie.sql";
    QTest::newRow("type *.sql, nom en .txt gardé") << 1 << "sortie.txt"
                                                   << "sortie.txt";
    QTest::newRow("tous les fichiers : .txt ajouté") << 2 << "sortie"
                                                     << "sortie.txt";
  }

  void enregistrer() {
    QFETCH(int, type);
    QFETCH(QString, saisi);
    QTemporaryDir dossier;
    {
      QFile existant(dossier.filePath(QStringLiteral("existant.txt")));
      QVERIFY(existant.open(QIODevice::WriteOnly));
    }
    auto dialogue = Enregistrement();
    dialogue->FixerNomFichier(dossier.filePath(QStringLiteral("depart.txt")));
    Conduite conduite{[&](QFileDialog& qt, QWidget*) {
      ChoisirType(qt, type);
      Taper(qt, saisi);
    }};
    QVERIFY(conduite.Executer(*dialogue));
    QVERIFY(!conduite.questionPosee);
    QFETCH(QString, obtenu);
    QCOMPARE(dialogue->nomFichier(), dossier.filePath(obtenu));
  }

  // Un nom tapé avec son sous-dossier est gardé en chemin complet, et le dialogue rouvert sur ce
  // dossier l'accepte de nouveau tel quel ; un nom donné relatif se lit depuis le dossier courant.
  void cheminComplet() {
    QTemporaryDir dossier;
    QVERIFY(QDir(dossier.path()).mkdir(QStringLiteral("exemples")));
    const QString complet = dossier.filePath(QStringLiteral("exemples/commandes.sql"));
    {
      QFile fichier(complet);
      QVERIFY(fichier.open(QIODevice::WriteOnly));
    }
    auto dialogue = Ouverture();
    dialogue->FixerNomFichier(dossier.filePath(QStringLiteral("depart.sql")));
    Conduite saisie{[](QFileDialog& qt, QWidget*) { Taper(qt, QStringLiteral("exemples/commandes.sql")); }};
    QVERIFY(saisie.Executer(*dialogue));
    QCOMPARE(dialogue->nomFichier(), complet);

    QString nomMontre, dossierMontre;
    Conduite reprise{[&](QFileDialog& qt, QWidget*) {
      nomMontre = ZoneNom(qt)->text();
      dossierMontre = qt.directory().absolutePath();
      QTest::keyClick(ZoneNom(qt), Qt::Key_Return);
    }};
    QVERIFY(reprise.Executer(*dialogue));
    QCOMPARE(nomMontre, QStringLiteral("commandes.sql"));
    QCOMPARE(dossierMontre, QDir(dossier.filePath(QStringLiteral("exemples"))).absolutePath());
    QCOMPARE(dialogue->nomFichier(), complet);

    const QString courant = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dossier.path()));
    dialogue->FixerNomFichier(QStringLiteral("exemples/commandes.sql"));
    QVERIFY(QDir::setCurrent(courant));
    QCOMPARE(dialogue->nomFichier(), complet);
  }

  // Ouvert assez grand : aucun titre de colonne, aucune taille, date ou type, aucun lieu de la
  // colonne de gauche n'est abrégé.
  void rienDAbrege_data() {
    QTest::addColumn<bool>("ouverture");
    QTest::newRow("ouverture") << true;
    QTest::newRow("enregistrement") << false;
  }

  void rienDAbrege() {
    QFETCH(bool, ouverture);
    QTemporaryDir dossier;
    QVERIFY(QDir(dossier.path()).mkdir(QStringLiteral("un sous-dossier")));
    {
      QFile fichier(dossier.filePath(QStringLiteral("a.sql")));
      QVERIFY(fichier.open(QIODevice::WriteOnly));
      fichier.write(QByteArray(123456, 'x'));
    }
    auto dialogue = ouverture ? Ouverture() : Enregistrement();
    dialogue->FixerNomFichier(dossier.filePath(QStringLiteral("a.sql")));
    auto qt = dialogue->Construire();
    qt->show();
    QVERIFY(QTest::qWaitForWindowExposed(qt.get()));
    auto* vue = qt->findChild<QTreeView*>(QStringLiteral("treeView"));
    const QModelIndex racine = vue->rootIndex();
    QTRY_COMPARE(vue->model()->rowCount(racine), 2);
    QHeaderView* entete = vue->header();
    for (int colonne = 0; colonne < entete->count(); ++colonne) {
      const QString titre = vue->model()->headerData(colonne, Qt::Horizontal).toString();
      // Rien caché à droite : la dernière colonne tient dans la vue.
      QVERIFY2(entete->sectionViewportPosition(colonne) + entete->sectionSizeHint(colonne) <= vue->viewport()->width(),
               qPrintable(titre));
      QVERIFY2(entete->sectionSize(colonne) >= entete->sectionSizeHint(colonne), qPrintable(titre));
      for (int ligne = 0; ligne < vue->model()->rowCount(racine); ++ligne) {
        const QModelIndex entree = vue->model()->index(ligne, colonne, racine);
        const int largeur = static_cast<QAbstractItemView*>(vue)->sizeHintForIndex(entree).width();
        QVERIFY2(largeur <= entete->sectionSize(colonne),
                 qPrintable(titre + QStringLiteral(" : ") + entree.data().toString()));
      }
    }
    auto* lieux = qt->findChild<QListView*>(QStringLiteral("sidebar"));
    QVERIFY(lieux->model()->rowCount() > 0);
    for (int ligne = 0; ligne < lieux->model()->rowCount(); ++ligne) {
      const QModelIndex lieu = lieux->model()->index(ligne, 0);
      QVERIFY2(lieux->sizeHintForIndex(lieu).width() <= lieux->viewport()->width(), qPrintable(lieu.data().toString()));
    }
  }

 private:
  QTemporaryDir configuration_;
};

QTEST_MAIN(TestDialogueFichier)
#include "test_dialogue_fichier.moc"
