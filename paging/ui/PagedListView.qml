import QtQuick
import Brevalo.Paging

// A list that loads its items page by page from a PagedListModel. The model decides everything: which
// rows there are, which footer follows them, which indicator fills the view instead, and when to ask for
// a page. The view lends its components:
// - itemDelegate: one item. The loaded object gets `row` (the row's roles: row.name, ...), `itemIndex` and
//   `current` (the keyboard's row while the list has the focus); its signal `activated()` becomes the
//   list's itemActivated(itemIndex).
// - separatorDelegate: between two items, when the model is separated.
// - the indicators, each replaceable: firstPageProgressIndicator, newPageProgressIndicator,
//   firstPageErrorIndicator, newPageErrorIndicator, noItemsFoundIndicator. An error indicator's signal
//   `retry()` asks for the failed page again.
ListView {
    id: view

    property PagedListModel pagedModel
    property Component itemDelegate
    property Component separatorDelegate
    property Component firstPageProgressIndicator: FirstPageProgressIndicator {}
    property Component newPageProgressIndicator: NewPageProgressIndicator {}
    property Component firstPageErrorIndicator: FirstPageExceptionIndicator {
        title: "Something went wrong"
        message: "The application has encountered an unknown error.\nPlease try again later."
    }
    property Component newPageErrorIndicator: NewPageErrorIndicator {}
    property Component noItemsFoundIndicator: FirstPageExceptionIndicator {
        title: "No items found"
        message: "The list is currently empty."
        retryVisible: false
    }
    // The item index of the keyboard's row; -1 for none.
    property int currentItemIndex: -1
    // The indicator that fills the view in place of the rows, when one does.
    readonly property var fullViewIndicator: fullView.item

    signal itemActivated(int itemIndex)

    function retry() {
        if (view.pagedModel)
            view.pagedModel.retryLastFailedRequest()
    }

    model: view.pagedModel
    boundsBehavior: Flickable.DragAndOvershootBounds

    delegate: Loader {
        id: row

        required property var model
        required property string kind
        required property int itemIndex
        required property int index
        // The list itself (a file cannot name its own type).
        readonly property var list: ListView.view

        width: row.list.width
        sourceComponent: {
            switch (row.kind) {
            case "item":
                return row.list.itemDelegate
            case "separator":
                return row.list.separatorDelegate
            case "error":
                return row.list.newPageErrorIndicator
            default:
                return row.list.newPageProgressIndicator
            }
        }
        onLoaded: {
            if (row.kind !== "item")
                return
            row.item.row = Qt.binding(() => row.model)
            row.item.itemIndex = Qt.binding(() => row.itemIndex)
            row.item.current = Qt.binding(() => row.list.activeFocus && row.list.currentItemIndex === row.itemIndex)
        }
        Component.onCompleted: row.list.pagedModel.itemBuilt(row.index)

        Connections {
            target: row.item
            ignoreUnknownSignals: true

            function onActivated() {
                row.list.itemActivated(row.itemIndex)
            }
            function onRetry() {
                row.list.retry()
            }
        }
    }

    // Not inside the content: it takes the view's height and does not scroll.
    Loader {
        id: fullView

        parent: view
        anchors.fill: parent
        active: view.pagedModel !== null && view.pagedModel.display !== PagedListModel.Rows
        sourceComponent: {
            switch (view.pagedModel ? view.pagedModel.display : PagedListModel.Rows) {
            case PagedListModel.FirstPageError:
                return view.firstPageErrorIndicator
            case PagedListModel.NoItemsFound:
                return view.noItemsFoundIndicator
            default:
                return view.firstPageProgressIndicator
            }
        }

        Connections {
            target: fullView.item
            ignoreUnknownSignals: true

            function onRetry() {
                view.retry()
            }
        }
    }
}
