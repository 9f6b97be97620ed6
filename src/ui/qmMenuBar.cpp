// The window's menu bar: File, Run, Settings and Help, over the actions the window owns.
#include "ui/qmMenuBar.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

namespace lc {
namespace {

QMenu* AddMenu(QMenuBar& bar, const char* name, const QString& title) {
    QMenu* menu = bar.addMenu(title);
    menu->setObjectName(QLatin1String(name));
    menu->setToolTipsVisible(true);
    return menu;
}

} // namespace

void BuildMenuBar(QMenuBar& bar, const TqmMenuActions& a) {
    // Mnemonics that no control of the window takes: Alt+F is File's, not Source's folder.
    QMenu* file = AddMenu(bar, "mnFile", QCoreApplication::translate("lc::TqmMenuBar", "&File"));
    file->addAction(a.New);
    file->addAction(a.Open);
    file->addMenu(a.Recent);
    file->addSeparator();
    file->addAction(a.Save);
    file->addAction(a.SaveAs);
    file->addSeparator();
    file->addAction(a.ExportList);
    file->addSeparator();
    file->addAction(a.Quit);

    QMenu* run = AddMenu(bar, "mnRun", QCoreApplication::translate("lc::TqmMenuBar", "R&un"));
    run->addAction(a.Search);
    run->addAction(a.Convert);
    run->addAction(a.Pause);
    run->addAction(a.Stop);

    QMenu* settings =
        AddMenu(bar, "mnSettings", QCoreApplication::translate("lc::TqmMenuBar", "Setti&ngs"));
    settings->addAction(a.Options);

    QMenu* help = AddMenu(bar, "mnHelp", QCoreApplication::translate("lc::TqmMenuBar", "&Help"));
    help->addAction(a.Manual);
    help->addSeparator();
    help->addAction(a.Update);
    help->addAction(a.Home);
    help->addAction(a.Support);
    help->addSeparator();
    help->addAction(a.About);
}

} // namespace lc
