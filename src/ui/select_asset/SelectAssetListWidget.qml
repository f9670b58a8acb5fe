import QtQuick
import QtQuick.Controls.Material
import Brevalo
import Brevalo.Paging

// The picker's list: the assets page by page, a divider between rows, the program's own indicators.
// It can always be pulled down to start again from the first page: by dragging past its top, or with the
// wheel or the touchpad while at its top.
PagedListView {
    id: list

    required property SelectAssetBloc model
    // How far past its top the list was pulled, in pixels of overshoot or wheel steps.
    property real pull: 0
    readonly property real pullThreshold: 72

    // A key press that belongs to the search field.
    signal typed(string text)

    objectName: "assetList"
    pagedModel: list.model.listModel
    clip: true
    activeFocusOnTab: true
    keyNavigationEnabled: false
    Accessible.role: Accessible.List
    Accessible.name: Texts.selectAsset

    itemDelegate: SelectAssetItemWidget {}
    separatorDelegate: Item {
        implicitHeight: 20

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: 2
            color: Theme.dividerColor
        }
    }
    firstPageErrorIndicator: PagingFirstError {}
    newPageErrorIndicator: PagingNewError {}
    noItemsFoundIndicator: PagingNoItemsFound {}

    onItemActivated: (itemIndex) => list.model.choose(itemIndex)

    // Up and Down move through the items (not the dividers), Enter chooses.
    function moveCurrent(step) {
        if (!list.pagedModel || list.pagedModel.display !== PagedListModel.Rows)
            return
        const rowOf = (item) => list.pagedModel.separated ? 2 * item : item
        const next = Math.max(0, list.currentItemIndex < 0 ? 0 : list.currentItemIndex + step)
        if (list.pagedModel.itemIndexAt(rowOf(next)) < 0)
            return
        list.currentItemIndex = next
        list.positionViewAtIndex(rowOf(next), ListView.Contain)
    }

    function pullRefresh() {
        list.pull = 0
        list.model.refresh()
    }

    Keys.onUpPressed: list.moveCurrent(-1)
    Keys.onDownPressed: list.moveCurrent(1)
    Keys.onReturnPressed: if (list.currentItemIndex >= 0) list.model.choose(list.currentItemIndex)
    Keys.onEnterPressed: if (list.currentItemIndex >= 0) list.model.choose(list.currentItemIndex)
    Keys.onPressed: (event) => {
        if (event.text.length > 0 && event.text.charCodeAt(0) >= 32 && event.text !== "\u007f") {
            list.typed(event.text)
            event.accepted = true
        }
    }

    onVerticalOvershootChanged: if (list.verticalOvershoot < -list.pullThreshold) list.pull = list.pullThreshold
    onDraggingChanged: if (!list.dragging && list.pull >= list.pullThreshold) list.pullRefresh()
    onAtYBeginningChanged: if (!list.atYBeginning) list.pull = 0

    // The wheel does not overshoot: scrolling up while already at the top counts as pulling. The list
    // still gets every wheel event (a blocking handler took the downward ones too, and the wheel moved
    // nothing).
    WheelHandler {
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        enabled: list.atYBeginning
        blocking: false
        onWheel: (event) => {
            if (event.angleDelta.y <= 0) {
                list.pull = 0
                return
            }
            list.pull += event.angleDelta.y / 4
            if (list.pull >= list.pullThreshold)
                list.pullRefresh()
        }
    }

    // The pull-to-refresh indicator, over the top of the list while the refresh is shown.
    BusyIndicator {
        objectName: "refreshIndicator"
        parent: list
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.topMargin: 8
        implicitWidth: 36
        implicitHeight: 36
        z: 2
        running: list.model.refreshing
        visible: running
    }
}
