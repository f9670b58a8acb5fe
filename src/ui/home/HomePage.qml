import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brevalo

// The signed-in user's page: a progress indicator while the user information loads, the error page when
// it fails, and the main page once it is loaded: the title bar with the capture's buttons, the body and
// the drawer.
Page {
    id: page

    objectName: "homePage"

    // A request that comes while the page is still being put on the stack (the stack takes no push during
    // its transition) waits until the page is active.
    property bool pickerWanted: false

    // Once: a second request (a double click, or a click as the picker opens by itself) finds the page
    // no longer active and is dropped.
    function openPicker() {
        page.pickerWanted = false
        if (page.StackView.status === StackView.Active)
            page.StackView.view.push(AppRouter.pageUrl(AppRouter.SelectAsset), {"home": model})
    }

    // Back to this page from whatever is above it (the picker); nothing to do when it is on top.
    function closePicker() {
        if (page.StackView.status !== StackView.Active && page.StackView.status !== StackView.Activating)
            page.StackView.view.pop(page)
    }

    StackView.onActivated: if (page.pickerWanted) page.openPicker()

    HomeBloc {
        id: model

        windowActive: page.Window.active
        onErrorMessage: (text) => errorBar.showError(text)
        onAssetChosen: page.closePicker()
        onSelectAssetRequested: {
            if (page.StackView.status === StackView.Activating)
                page.pickerWanted = true
            else
                page.openPicker()
        }
    }

    LoadingPageWidget {
        anchors.fill: parent
        visible: model.userLoading
    }

    ErrorPageWidget {
        anchors.fill: parent
        visible: model.userFailed
        model: model
    }

    Item {
        id: main

        anchors.fill: parent
        visible: !model.userLoading && !model.userFailed

        ToolBar {
            id: titleBar

            anchors.left: parent.left
            anchors.right: parent.right
            Material.elevation: 0
            background: Rectangle {
                implicitHeight: 56
                color: Theme.primaryColor

                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 1
                    color: Theme.dividerColor
                }
            }

            RowLayout {
                anchors.fill: parent
                anchors.rightMargin: 12
                spacing: 5

                ToolButton {
                    objectName: "menuButton"
                    icon.source: "qrc:/assets/graphics/icons/sort.png"
                    icon.color: Theme.hintColor
                    focusPolicy: Qt.StrongFocus
                    Accessible.name: Texts.menu
                    onClicked: drawer.open()
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                }

                Item {
                    Layout.fillWidth: true
                }

                ActionButton {
                    objectName: "takeScreenshotButton"
                    visible: model.actionsVisible
                    text: Texts.takeScreenshot
                    onTapped: model.takeScreenshot()
                }

                ActionButton {
                    objectName: "selectAssetActionButton"
                    visible: model.actionsVisible
                    enabled: !model.assetLocked
                    text: Texts.selectAsset
                    onTapped: model.selectAsset()
                }

                ActionButton {
                    objectName: "pauseButton"
                    visible: model.actionsVisible
                    text: model.pauseText
                    labelColor: Theme.onFillColor
                    backgroundColor: model.pauseColor
                    onTapped: model.togglePause()
                }

                ActionButton {
                    objectName: "stopButton"
                    visible: model.actionsVisible
                    enabled: !model.assetLocked
                    text: Texts.stop
                    labelColor: Theme.onFillColor
                    backgroundColor: Theme.dangerColor
                    onTapped: model.stopCapture()
                }
            }
        }

        // What of the administrator's file matches nothing here: above whatever the page shows.
        Label {
            id: managedProblem

            objectName: "managedProblemText"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: titleBar.bottom
            topPadding: visible ? 12 : 0
            leftPadding: 16
            rightPadding: 16
            height: visible ? implicitHeight : 0
            visible: model.managedProblemText !== ""
            text: model.managedProblemText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: Theme.dangerColor
            font.family: Theme.fontFamily
            font.pixelSize: Theme.caption.size
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Item {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: managedProblem.bottom
            anchors.bottom: parent.bottom

            AssetDetailWidget {
                anchors.fill: parent
                visible: model.body === HomeBloc.AssetDetail
                model: model
            }

            PermissionEmptyWidget {
                anchors.fill: parent
                visible: model.body === HomeBloc.SelectAsset || model.body === HomeBloc.PermissionDenied
                allowed: model.body === HomeBloc.SelectAsset
                model: model
                onSelectAsset: page.openPicker()
            }
        }

        DrawerWidget {
            id: drawer

            model: model.drawer
            home: model
        }
    }

    ErrorBar {
        id: errorBar

        objectName: "errorBar"
    }
}
