// Rien n'est gardé d'une exécution à l'autre : le dialogue de fichiers de Qt ne lit ni n'écrit
// ses réglages (historique, dernier dossier, QtProject.conf), dans un dossier personnel jetable
// où des réglages d'une autre exécution attendent.
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "interface/Demarrage.h"
#include "interface/DialogueFichierQt.h"
#include "interface/UPrinc.h"

namespace {

// Le dossier personnel et la configuration jetables, posés avant que Qt ne les lise.
QTemporaryDir* maison = nullptr;

QString Chemin(const QString& nom) { return maison->filePath(nom); }

// Tous les fichiers sous le dossier personnel, avec leur contenu.
QStringList Contenu() {
  QStringList fichiers;
  QDirIterator parcours(maison->path(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
  while (parcours.hasNext()) {
    const QString chemin = parcours.next();
    QFile fichier(chemin);
    fichier.open(QIODevice::ReadOnly);
    fichiers << QDir(maison->path()).relativeFilePath(chemin) + QStringLiteral(" : ") +
                    QString::fromUtf8(fichier.readAll());
  }
  fichiers.sort();
  return fichiers;
}

}  // namespace

class TestReglages : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { morvelle::PreparerApplication(); }

  void rienNEstLuNiEcrit() {
    const QStringList avant = Contenu();
    QCOMPARE(avant.size(), 1);
    {
      morvelle::TFPrinc fenetre;
      fenetre.show();
      QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
      for (auto mode :
           {morvelle::DialogueFichierQt::Mode::ouverture, morvelle::DialogueFichierQt::Mode::enregistrement}) {
        morvelle::DialogueFichierQt dialogue(&fenetre, mode, {{QStringLiteral("Tous les fichiers"), "*"}});
        std::unique_ptr<QFileDialog> qt = dialogue.Construire();
        // Ni l'historique ni le dernier dossier d'une exécution d'avant.
        QVERIFY2(!qt->history().contains(Chemin(QStringLiteral("avant"))),
                 qPrintable(qt->history().join(QLatin1Char(' '))));
        QVERIFY(qt->directory().absolutePath() != Chemin(QStringLiteral("avant")));
        qt->show();
        QVERIFY(QTest::qWaitForWindowExposed(qt.get()));
        qt->setDirectory(Chemin(QStringLiteral("ailleurs")));
        qt->reject();
      }
    }
    QCOMPARE(QSettings(QSettings::UserScope, QStringLiteral("QtProject")).allKeys(), QStringList());
    QCOMPARE(Contenu(), avant);
    QVERIFY(!QDir(Chemin(QStringLiteral(".config"))).exists());
  }
};

// Lancé avec « --avant DOSSIER » : une exécution d'avant, d'un programme Qt qui n'écarte pas les
// réglages, dans son propre processus ; son dialogue laisse son historique et son dernier dossier
// dans QtProject.conf.
int ExecutionDAvant(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QFileDialog avant;
  avant.setOption(QFileDialog::DontUseNativeDialog);
  avant.setDirectory(QFile::decodeName(argv[2]));
  return 0;
}

int main(int argc, char* argv[]) {
  if (argc == 3 && qstrcmp(argv[1], "--avant") == 0) return ExecutionDAvant(argc, argv);
  QTemporaryDir dossier;
  if (!dossier.isValid()) return 1;
  maison = &dossier;
  for (const char* sous : {"configuration", "avant", "ailleurs"})
    QDir(dossier.path()).mkpath(QString::fromLatin1(sous));
  qputenv("HOME", QFile::encodeName(dossier.path()));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(dossier.filePath(QStringLiteral("configuration"))));
  QApplication application(argc, argv);
  QProcess avant;
  avant.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--avant"), dossier.filePath(QStringLiteral("avant"))});
  if (!avant.waitForFinished(30000) || avant.exitCode() != 0 ||
      !QFile::exists(dossier.filePath(QStringLiteral("configuration/QtProject.conf"))))
    return 1;
  TestReglages test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_reglages.moc"
