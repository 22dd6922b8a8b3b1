! Writes the expected mooring-system file (argument "mooring") or thruster
! file (argument "thruster") of the writer's test fixture, with the record
! formats of the file, as the byte reference of the writer's output.
program system_file_oracle
  implicit none
  character(len=16) :: mode
  character(len=72) :: text
  character(len=*), parameter :: ints = '(1X,10(I6,1X))'
  character(len=*), parameter :: reals = '(1X,7(G12.5,1X))'
  character(len=*), parameter :: trow = '(1X,F10.2,4F10.1,F10.2,F10.1)'
  character(len=*), parameter :: sega = '(1X,4(I6,1X),G12.5,I3,F11.1,I6)'
  character(len=*), parameter :: segb = '(1X,I3,F8.4,1X,G11.4,1X,F7.4,1X,G11.4,1X,3(F7.4,1X))'
  character(len=*), parameter :: sst = '(G18.5,G16.5)'
  character(len=*), parameter :: thr = '(1X,I5,2F10.2,F10.0,F10.2,1X,I3,1X,F10.0,I6)'
  character(len=79) :: sep
  integer :: i
  sep = ' ' // repeat('-', 78)
  call get_command_argument(1, mode)

  if (mode == 'thruster') then
    write (*, '(A)') sep
    write (*, '(1X,A)') 'THRUSTER DATA'
    write (*, '(1X,A)') "'Text describing thruster system"
    write (*, '(1X,A)') 'Two thrusters'
    write (*, '(1X,A)') "'Number of thrusters"
    write (*, '(1X,I5)') 2
    write (*, '(1X,A)') "'ithrus   ttpx1     ttpx2      tforce   tdir   ithrty   ftmax   ithrdp"
    write (*, thr) 1, 50.0, 0.0, 100.0, 90.0, 1, 800.0, 2
    write (*, thr) 2, -40.0, 10.5, 250.0, -45.0, 2, 600.0, 1
  else
    write (*, '(1X,A)') 'VESSEL POSITION'
    write (*, '(1X,A)') "'Text describing positioning system"
    text = 'Test mooring'
    write (*, '(1X,A)') text
    write (*, '(1X,A)') "'  x1ves        x2ves        x3ves        head"
    write (*, reals) 10.0, -5.25, 0.0, -90.0
    ! Lines 4, 2, 1, 7 in list order.
    call line_head(4, 3, 1, 0, 1, 50.0, 0.0)
    write (*, '(1X,A)') "' alfa         tens         xwinch"
    write (*, reals) -10.0, 1234.567, 0.0
    call line_head(2, 3, 2, 1, 1, -40.5, 12.25)
    write (*, '(1X,A)') "' alfa         xhor         xwinch"
    write (*, reals) 90.0, 881.8, 5.0
    call line_head(1, 1, 3, 0, 0, 0.0, 30.0)
    write (*, '(1X,A)') "' x1ganc       x2ganc       xwinch"
    write (*, reals) 800.0, -650.5, 2.0
    call line_head(7, 2, 0, 0, 1, -12345.6, 0.05)
    write (*, '(1X,A)') "' alfa         tens         xwinch"
    write (*, reals) 45.0, 500.0, 0.0
    ! Characteristic 1: two segments, the second with three stress points.
    call char_head(1, 2, 20, 1)
    write (*, '(1X,A)') "' nseg    ibotco icurli"
    write (*, ints) 2, 1, 0
    write (*, '(1X,A)') "'anbot        tpx3          x3ganc       tmax         fric"
    write (*, reals) 0.0, 10.0, 235.5, 7500.0, 1.0
    write (*, '(1X,A)') "' iseg    ieltyp  nel   ibuoy  sleng     nea   brkstr   istrain"
    write (*, sega) 1, 0, 10, 1, 235.5, 1, 7500.0, 2
    write (*, sega) 2, 1, 5, 0, 500.0, 3, 6000.0, 1
    write (*, '(1X,A)') "'iseg  dia     emod      emfact   uwiw       watfac   cdn      cdl"
    write (*, segb) 1, 0.0766, 0.1636e9, 1.0, 0.9737, 0.87, 1.1, 0.2
    write (*, segb) 2, 0.12, 0.2e9, 1.0, 1.5, 0.87, 1.2, 0.3
    write (*, '(1X,A)') "'    stress            strain"
    write (*, sst) 0.1e6, 0.01
    write (*, sst) 0.2e6, 0.02
    write (*, sst) 0.3e6, 0.03
    ! Characteristic 2: one finite-element segment.
    call char_head(2, 3, 20, 1)
    write (*, '(1X,A)') "' nseg    ibotco icurli"
    write (*, ints) 1, 0, 1
    write (*, '(1X,A)') "'anbot        tpx3          x3ganc       tmax         fric"
    write (*, reals) 5.0, 0.0, 100.0, 6000.0, 0.5
    write (*, '(1X,A)') "' iseg    ieltyp  nel   ibuoy  sleng     nea   brkstr   istrain"
    write (*, sega) 1, 0, 20, 0, 300.0, 1, 5000.0, 2
    write (*, '(1X,A)') "'iseg  dia     emod      emfact   uwiw       watfac   cdn      cdl"
    write (*, segb) 1, 0.1, 0.1e9, 1.0, 1.0, 0.87, 1.0, 0.1
    ! Characteristic 3: a table of line 2; characteristic 4: used by no line.
    call char_head(3, 1, 3, 1)
    write (*, '(1X,A)') "'     xllc    tenslc      txlc      tylc      tzlc    susplc    tenalc"
    write (*, trow) 100.0, 200.0, 150.0, 0.0, 80.0, 90.0, 210.0
    write (*, trow) 200.0, 400.0, 300.0, 10.0, 160.0, 180.0, 420.0
    write (*, trow) 300.25, 800.5, 600.0, 20.0, 320.0, 270.75, 840.0
    call char_head(4, 1, 3, 1)
    write (*, '(1X,A)') "'     xllc    tenslc      txlc      tylc      tzlc    susplc    tenalc"
    ! Buoy 1.
    write (*, '(A)') sep
    write (*, '(1X,A)') 'BUOY DATA'
    write (*, '(1X,A)') "'  ibuoy   nfz   ibdty"
    write (*, ints) 1, 2, 1
    write (*, '(1X,A)') "'zbuoy(i)    fbuoy(i)"
    write (*, reals) 0.0, 100.0
    write (*, reals) 10.0, 50.0
    write (*, '(1X,A)') "'cdh           cdv          bmass         cmh          cmv"
    write (*, reals) 1.0, 2.0, 50.0, 1.0, 0.5
  end if
  write (*, '(1X,A)') "'End of data"
  write (*, '(1X,A)') 'END'

contains

  subroutine line_head(iline, lichar, inilin, iwirun, intact, tpx1, tpx2)
    integer, intent(in) :: iline, lichar, inilin, iwirun, intact
    real, intent(in) :: tpx1, tpx2
    write (*, '(A)') sep
    write (*, '(1X,A)') 'LINE DATA'
    write (*, '(1X,A)') "'  iline lichar inilin iwirun intact"
    write (*, ints) iline, lichar, inilin, iwirun, intact
    write (*, '(1X,A)') "'  tpx1         tpx2"
    write (*, reals) tpx1, tpx2
  end subroutine line_head

  subroutine char_head(ichar, linpty, npocha, nvl)
    integer, intent(in) :: ichar, linpty, npocha, nvl
    write (*, '(A)') sep
    write (*, '(1X,A)') 'LINE CHARACTERISTIC DATA'
    write (*, '(1X,A)') "' lichar"
    write (*, ints) ichar
    write (*, '(1X,A)') "'linpty  npocha   nvl"
    write (*, ints) linpty, npocha, nvl
  end subroutine char_head

end program system_file_oracle
