import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brevalo

// The user information could not be loaded: the reason, a retry and a sign-out.
Item {
    id: widget

    required property HomeBloc model

    ToolBar {
        id: bar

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

        Label {
            anchors.centerIn: parent
            text: Texts.brevalo
            color: Theme.headline6.color
            font.family: Theme.fontFamily
            font.pixelSize: Theme.headline6.size
            font.weight: Theme.headline6.weight
            font.letterSpacing: 1.3
        }
    }

    ColumnLayout {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: bar.height / 2
        width: Math.min(460, widget.width - 48)
        spacing: 24

        Label {
            objectName: "errorPageText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: widget.model.errorPageText
            color: Theme.subtitle1.color
            font.family: Theme.fontFamily
            font.pixelSize: Theme.subtitle1.size
        }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 16

            BlockButtonWidget {
                objectName: "tryAgainButton"
                visible: widget.model.tryAgainVisible
                text: Texts.tryAgain
                iconSource: "qrc:/assets/graphics/icons/refresh.png"
                fillColor: Theme.accentColor
                textColor: Theme.onFillColor
                onClicked: widget.model.retryLoadUser()
            }

            BlockButtonWidget {
                objectName: "errorLogoutButton"
                text: Texts.logout
                iconSource: "qrc:/assets/graphics/icons/logout.png"
                fillColor: Theme.focusColor
                textColor: Theme.onFocusColor
                onClicked: widget.model.logout()
            }
        }
    }
}
