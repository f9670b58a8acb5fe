import QtQuick
import QtQuick.Controls.Material
import Brevalo

// The asset picker, pushed over the home page. Back (or Escape) closes it without a choice.
Page {
    id: page

    // The home page's view model, which takes the chosen asset.
    property HomeViewModel home

    objectName: "selectAssetPage"
    focus: true
    Keys.onEscapePressed: page.StackView.view.pop()

    header: ToolBar {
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

        Row {
            anchors.fill: parent
            spacing: 8

            ToolButton {
                objectName: "backButton"
                icon.source: "qrc:/assets/graphics/icons/arrow_back.svg"
                icon.color: Theme.hintColor
                focusPolicy: Qt.StrongFocus
                Accessible.name: Texts.backLabel
                onClicked: page.StackView.view.pop()
            }

            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: Texts.selectAsset
                color: Theme.headline6.color
                font.family: Theme.fontFamily
                font.pixelSize: Theme.headline6.size
                font.weight: Theme.headline6.weight
            }
        }
    }
}
