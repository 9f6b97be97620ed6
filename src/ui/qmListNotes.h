// What the file list says about itself: what to do while it is empty, and how many rows its
// filter hides.
#pragma once

#include <QObject>

class QLabel;
class QTreeView;
class QWidget;

namespace lc {

class TqmFileListModel;
class TqmListFilter;

// An empty list shows the hint to drop files in its middle; a filter that hides rows is said
// in a bar under the list, with a link that shows all rows again.
class TqmListNotes final : public QObject {
    Q_OBJECT
public:
    // The bar is the caller's to place (under the list); the hint lies on the view's viewport.
    TqmListNotes(QTreeView& view, TqmFileListModel& rows, TqmListFilter& filter);

    QLabel* HiddenBar() const { return lHidden; }
    void Update();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceHint();

    // The viewport as the view had it: its events reach the filter also while the view is
    // being destroyed, when the view can no longer be asked for it.
    QWidget& FViewport;
    TqmFileListModel& FRows;
    TqmListFilter& FFilter;
    // Named as their object names, by which the tests find them.
    QLabel* lHint = nullptr;
    QLabel* lHidden = nullptr;
};

} // namespace lc
