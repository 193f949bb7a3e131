#!/usr/bin/env python3
# Writes the templates of the title screen's login panel and the account popups (the screens' layout in
# the 720 x 1280 design space). Run: python3 tools/titlescreens/make_templates.py; then look at the
# pictures of pawmark-titlescreens.
import json, os
R=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'Resources', 'Prefabs', 'Interface')
BROWN=[81/255,52/255,44/255,1]; CREAM=[1,0.97,0.9,1]; WHITE=[1,1,1,1]; PINKTXT=[0.86,0.33,0.38,1]
TITLE='Fonts/NanumSquareRoundBold'; BODY='Fonts/NanumGothic'
A='Atlases/Common'
def obj(name,pos=(0,0),comps=None,children=None,active=True):
    o={'name':name}
    if not active: o['active']=False
    if pos!=(0,0): o['transform']={'position':[pos[0],pos[1],0]}
    if comps: o['components']=comps
    if children: o['children']=children
    return o
def sprite(sp,w,h,depth,sliced=True,color=None,**kw):
    f={'atlas':A,'spriteName':sp,'width':w,'height':h,'depth':depth}
    if sliced: f['type']=1
    if color: f['color']=color
    f.update(kw)
    return {'type':'UISprite','fields':f}
def label(text,size,w,h,depth,font=BODY,color=BROWN,multi=False,lines=0,align=2,**kw):
    f={'text':text,'fontSize':size,'font':font,'width':w,'height':h,'depth':depth,'color':color,'alignment':align}
    if multi: f['multiLine']=True; f['maxLineCount']=lines
    f.update(kw)
    return {'type':'UILabel','fields':f}
def click(comp,method,target='.'):
    return {'type':'UIButton','fields':{'onClick':[{'target':target,'component':comp,'method':method}]}}
def button(name,pos,sp,w,h,depth,text,comp,method,size=30,textColor=WHITE,pressed=True,extra=None):
    comps=[sprite(sp,w,h,depth)]
    b=click(comp,method)
    b['fields']['normalSprite']=sp
    if pressed: b['fields']['pressedSprite']=sp+'_Pressed'
    comps.append(b)
    ch=[obj('Label',(0,4),[label(text,size,w-40,h-20,depth+2,font=TITLE,color=textColor,effectStyle=2,effectColor=[0.45,0.26,0.18,0.7] if textColor==WHITE else [1,1,1,0],effectDistance=[1.5,1.5])])]
    if extra: ch+=extra
    return obj(name,pos,comps,ch)
def dim(depth=0):
    return obj('Dim',comps=[{'type':'UITexture','fields':{'texture':'Prefabs/Interface/Textures/White','width':2400,'height':3200,'depth':depth,'color':[0.12,0.07,0.05,0.55],'raycastTarget':True}}])
def window(w,h,title,children,comp):
    ch=[obj('Frame',comps=[sprite('Panel_Popup',w,h,1)]),
        obj('Header',(0,h/2-10),[sprite('Panel_Header',min(w-160,380),76,3)],[
            obj('Title',(0,2),[label(title,32,340,50,5,font=TITLE,color=WHITE,effectStyle=2,effectColor=[0.55,0.3,0.22,0.6],effectDistance=[2,2])])])]
    return obj('Window',children=ch+children)
def closeBtn(w,h,comp):
    return obj('CloseButton',(w/2-34,h/2-34),[sprite('Btn_Close',64,64,8,sliced=False),click(comp,'CloseClickCallback')])
def field(name,pos,hint,comp,submit,change,password=False):
    inp={'type':'UIInput','fields':{'label':{'path':'Window/'+name+'/Text','type':'UILabel'},'defaultText':hint,'characterLimit':64 if password else 20,
        'onSubmit':[{'target':'.','component':comp,'method':submit}],'onChange':[{'target':'.','component':comp,'method':change}]}}
    if password: inp['fields']['inputType']=1
    return obj(name,pos,[sprite('Panel_Input',480,84,4),inp],[
        obj('Text',(0,0),[label(hint,28,430,44,6,color=[0.42,0.3,0.26,1],align=0)])])
def popup(name,comp,fields,depth,window_):
    return {'name':name,'components':[{'type':'UIPanel','fields':{'depth':depth}},{'type':comp,'fields':fields}],'children':[dim(),window_]}
def save(path,o):
    p=os.path.join(R,path+'.prefab.json'); os.makedirs(os.path.dirname(p),exist_ok=True)
    json.dump(o,open(p,'w'),ensure_ascii=False,indent=1); open(p,'a').write('\n')

# ---- title panel
save('LoginUI',{'name':'LoginUI','components':[{'type':'UIPanel','fields':{'depth':10}},
  {'type':'LoginUI','fields':{'_loginTextUW':{'path':'StartText','type':'UIWidget'},'_buttonGroupUW':{'path':'ButtonGroup','type':'UIWidget'}}}],
 'children':[
  obj('StartText',(0,-380),[{'type':'UIWidget','fields':{'width':720,'height':520,'raycastTarget':True}},click('LoginUI','StartClickCallback')],[
     obj('Bubble',(0,0),[sprite('Panel_Card',480,100,2,color=[1,1,1,0.92])]),
     obj('Paw',(-170,2),[sprite('Icn_Paw',52,52,3,sliced=False)]),
     obj('Label',(20,2),[label('터치하여 시작하기',34,360,50,4,font=TITLE,color=BROWN),
        {'type':'TweenAlpha','fields':{'from':1.0,'to':0.45,'duration':1.1,'style':2}}]),
     ]),
  obj('ButtonGroup',(0,-330),[{'type':'UIWidget','fields':{'width':480,'height':260}}],[
     button('LoginButton',(0,60),'Btn_Orange',420,100,4,'로그인','LoginUI','LoginClickCallback',size=34),
     button('SignUpButton',(0,-70),'Btn_Cream',420,100,4,'회원가입','LoginUI','SignUpClickCallback',size=34,textColor=BROWN),
  ])]})

# ---- login popup
W,H=620,640
save('Popup/LoginPopup',popup('LoginPopup','LoginPopup',{'_defaultTextUL':{'path':'Window/Hint','type':'UILabel'},'_failTextUL':{'path':'Window/Fail','type':'UILabel'}},100,
 window(W,H,'로그인',[closeBtn(W,H,'LoginPopup'),
  obj('IdCaption',(-225,188),[label('아이디',24,200,34,5,align=0,pivot=3)]),
  field('IdInput',(0,130),'아이디를 입력해 주세요','LoginPopup','OnIDTextSubmit','OnIDTextChange'),
  obj('KeyCaption',(-225,58),[label('개인 키',24,200,34,5,align=0,pivot=3)]),
  field('KeyInput',(0,0),'개인 키를 입력해 주세요','LoginPopup','OnKeyTextSubmit','OnKeyTextChange',password=True),
  obj('Hint',(0,-95),[label('가입할 때 받은 아이디와 개인 키로 로그인합니다.',24,520,70,5,multi=True,lines=2)]),
  obj('Fail',(0,-95),[label('아이디 또는 개인 키가 맞지 않습니다.\n다시 확인해 주세요.',24,520,70,5,color=PINKTXT,multi=True,lines=2)],active=False),
  button('OkButton',(0,-220),'Btn_Orange',300,96,6,'확인','LoginPopup','OkClickCallback')],'LoginPopup')))

# ---- sign-up popup
W,H=620,600
save('Popup/SignUpPopup',popup('SignUpPopup','SignUpPopup',{'_infoUL':{'path':'Window/Info','type':'UILabel'},'_successUL':{'path':'Window/Success','type':'UILabel'},'_failUL':{'path':'Window/Fail','type':'UILabel'}},100,
 window(W,H,'회원가입',[closeBtn(W,H,'SignUpPopup'),
  obj('Paw',(0,160),[sprite('Icn_Paw',72,72,5,sliced=False)]),
  field('IdInput',(0,60),'사용할 아이디','SignUpPopup','OnIDTextSubmit','OnIDTextChange'),
  obj('Info',(0,-55),[label('영문과 숫자로 4~10자의 아이디를 만들어 주세요.',24,520,70,5,multi=True,lines=2)]),
  obj('Success',(0,-55),[label('사용할 수 있는 아이디입니다.',24,520,70,5,color=[0.3,0.6,0.45,1])],active=False),
  obj('Fail',(0,-55),[label('',24,520,70,5,color=PINKTXT,multi=True,lines=2)],active=False),
  button('OkButton',(0,-195),'Btn_Orange',300,96,6,'가입하기','SignUpPopup','OkClickCallback')],'SignUpPopup')))

# ---- sign-up warning
W,H=600,520
save('Popup/SignUpWarningPopup',popup('SignUpWarningPopup','SignUpWarningPopup',{},110,
 window(W,H,'꼭 확인해 주세요',[closeBtn(W,H,'SignUpWarningPopup'),
  obj('Icon',(0,110),[sprite('Icn_Lock',72,72,5,sliced=False)]),
  obj('Message',(0,-5),[label('계정의 개인 키는 이 기기에만 저장돼요.\n기기를 바꾸거나 앱을 지우면\n계정을 되찾을 수 없으니\n개인 키를 따로 꼭 보관해 주세요.',25,520,160,5,multi=True,lines=4,spacingY=6)]),
  button('OkButton',(0,-170),'Btn_Orange',280,92,6,'알겠어요','SignUpWarningPopup','OkClickCallback')],'SignUpWarningPopup')))

def confirm(name,title,msg,okText,okMethod,okSprite):
    W,H=600,480
    save('Popup/'+name,popup(name,name,{},120,window(W,H,title,[
      obj('Message',(0,30),[label(msg,27,520,170,5,multi=True,lines=4,spacingY=8)]),
      button('OkButton',(-135,-150),okSprite,240,92,6,okText,name,okMethod),
      button('CancelButton',(135,-150),'Btn_Cream',240,92,6,'취소',name,'CloseClickCallback',textColor=BROWN)],name)))
confirm('LogOutConfirmPopup','로그아웃','로그아웃 하시겠어요?\n계정은 서버에 남아 있어서\n아이디와 개인 키로 다시 로그인할 수 있어요.','로그아웃','LogOutClickCallback','Btn_Orange')
confirm('SignOutConfirmPopup','계정 삭제','계정을 삭제하시겠어요?\n삭제한 계정과 고양이들은\n다시 되찾을 수 없어요.','삭제','SignOutClickCallback','Btn_Pink')

# ---- agree-term popup
W,H=640,1040
terms=('제1조 (목적)\n이 약관은 Pawmark 게임 서비스의 이용 조건과 절차, 회사와 이용자의 권리와 의무를 정합니다.\n\n'
 '제2조 (계정)\n계정은 아이디와 개인 키로 이루어지며, 개인 키는 이용자의 기기에만 저장됩니다. 개인 키를 잃어버리면 계정을 되찾을 수 없습니다.\n\n'
 '제3조 (고양이와 보석)\n게임 안의 고양이, 간식, 보석은 게임 안에서만 쓸 수 있으며 현금으로 바꿀 수 없습니다.\n\n'
 '제4조 (개인정보)\n회사는 서비스 제공에 필요한 최소한의 정보만 모으며, 자세한 내용은 개인정보 처리방침을 따릅니다.\n\n'
 '제5조 (이용 제한)\n다른 이용자에게 피해를 주거나 서비스를 부정하게 이용하면 이용이 제한될 수 있습니다.\n\n'
 '제6조 (약관의 변경)\n약관이 바뀌면 게임 안의 공지로 알려 드립니다.')
def docRow(name,y,text,linkMethod,boxMethod):
    return obj(name,(0,y),children=[
      obj('Card',(0,0),[sprite('Panel_Card',540,96,3)]),
      obj('CheckBox',(-220,0),[sprite('Chk_Box',56,56,5,sliced=False),{'type':'UICheckBox','fields':{'_checkUS':{'path':'Window/'+name+'/CheckBox/Tick','type':'UISprite'},'_startingChecked':False}},
          click('AgreeTermPopup',boxMethod)],[obj('Tick',(0,0),[sprite('Chk_Tick',56,56,6,sliced=False)])]),
      obj('Title',(-175,0),[label(text,26,300,40,5,align=0,pivot=3,font=TITLE)]),
      obj('Link',(180,0),[sprite('Btn_Cream',140,60,5),click('AgreeTermPopup',linkMethod)],[obj('Label',(0,2),[label('보기',24,100,34,7,font=TITLE)])]),
    ])
a=popup('AgreeTermPopup','AgreeTermPopup',{'_normalTopButtonUS':{'path':'Window/TopButton/Normal','type':'UISprite'},'_normalBottomButtonUS':{'path':'Window/BottomButton/Normal','type':'UISprite'},
   '_sericeUCB':{'path':'Window/ServiceRow/CheckBox','type':'UICheckBox'},'_privacyUCB':{'path':'Window/PrivacyRow/CheckBox','type':'UICheckBox'},
   '_scrollView':{'path':'TermsList','type':'UIScrollView'}},90,
 window(W,H,'약관 동의',[
  obj('Intro',(0,420),[label('게임을 시작하려면 아래 약관을 읽고 동의해 주세요.',24,560,40,5)]),
  docRow('ServiceRow',340,'서비스 이용약관','ServiceClickCallback','ServiceCheckBoxClickCallback'),
  docRow('PrivacyRow',230,'개인정보 처리방침','PrivacyClickCallback','PrivacyCheckBoxClickCallback'),
  button('TopButton',(0,110),'Btn_Gray',420,92,6,'위 약관에 동의합니다','AgreeTermPopup','TopDisableButtonClickCallback',size=28,pressed=False,
         extra=[obj('Normal',(0,0),[sprite('Btn_Orange',420,92,7)])]),
  obj('ListFrame',(0,-160),[sprite('Panel_Input',560,380,3)]),
  obj('ListHint',(0,-378),[label('약관을 끝까지 내려 읽어 주세요',21,500,30,5,color=[0.55,0.42,0.38,1])]),
  button('BottomButton',(0,-445),'Btn_Gray',420,92,6,'끝까지 읽었습니다','AgreeTermPopup','BottomDisableButtonClickCallback',size=28,pressed=False,
         extra=[obj('Normal',(0,0),[sprite('Btn_Orange',420,92,7)])]),
 ],'AgreeTermPopup'))
# The enabled looks sit under each button's label: move label depth above.
for b in a['children'][1]['children']:
    if b['name'] in ('TopButton','BottomButton'):
        b['children'][0]['components'][0]['fields']['depth']=9
# The scrolling list: its own clipping panel, drawn above the window.
a['children'].append(obj('TermsList',(0,-160),[
   {'type':'UIPanel','fields':{'depth':91,'clipping':1,'baseClipRegion':[0,0,530,350],'clipSoftness':[0,12]}},
   {'type':'UIScrollView','fields':{'movement':1,'dragEffect':2,'restrictWithinPanel':True,'disableDragIfFits':True}}],[
   obj('Terms',(0,165),[label(terms,22,500,1200,1,align=1,multi=True,lines=0,pivot=1,overflowMethod=3,spacingY=6,raycastTarget=True),{'type':'UIDragScrollView'}])]))
save('Popup/AgreeTermPopup',a)
