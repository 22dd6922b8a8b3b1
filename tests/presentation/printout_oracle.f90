! Writes the expected report-file printouts of the positioning system and
! of the line characteristics and buoys for the printout tests' fixture,
! with the printouts' line formats.  Argument 1: "full" (scale 1) or
! "model" (scale 50, density 1.025).
program printout_oracle
  implicit none
  character(len=8) :: mode
  logical :: model
  real :: lam, rho, ff, fm, kdeg
  integer :: i, l
  integer :: lines(4) = (/4, 2, 1, 7/), lichar(4) = (/3, 3, 1, 2/), iwirun(4) = (/0, 1, 0, 0/)
  integer :: intact(4) = (/1, 1, 0, 1/), inilin(4) = (/1, 2, 3, 0/)
  real :: tpx1(4) = (/50.0, -40.5, 0.0, -12345.6/), tpx2(4) = (/0.0, 12.25, 30.0, 0.05/)
  real :: dir(4) = (/350.0, 90.0, 0.0, 45.0/), tens(4) = (/1234567.0, 0.0, 0.0, 500.0e3/)
  real :: xhor(4) = (/0.0, 881.8, 0.0, 0.0/), x1g(4) = (/0.0, 0.0, 800.0, 0.0/)
  real :: x2g(4) = (/0.0, 0.0, -650.5, 0.0/), xw(4) = (/0.0, 5.0, 2.0, 0.0/)
  character(len=4) :: mk(6)
  character(len=3) :: winch
  character(len=6) :: state
  real :: tx1(2) = (/50.0, -40.0/), tx2(2) = (/0.0, 10.5/), tf(2) = (/100.0e3, 250.0e3/)
  real :: tdr(2), tmx(2) = (/800.0e3, 600.0e3/), mom
  character(len=8) :: tname(2) = (/'AZIMUTH ', 'FIXED   '/)
  character(len=1) :: ata(2) = (/'y', 'n'/)

  call get_command_argument(1, mode)
  model = mode == 'model'
  lam = 1.0
  rho = 1.025
  if (model) lam = 50.0
  ff = lam * lam * lam * rho
  fm = ff * lam
  kdeg = 57.295776
  tdr(1) = 90.0 * 3.1415927 / 180.0
  tdr(2) = 315.0 * 3.1415927 / 180.0

  ! ---- positioning system
  write (*, '(/,/,/,5X,A,/,5X,A)') '* POSITIONING SYSTEM *', '----------------------'
  if (model) then
    write (*, '(/,5X,"SCALE     = 1 :",F5.1,/,5X,"Water density :",F5.3," (ton/m**3)",/,5X,A)') &
      lam, rho, '================================='
    write (*, '(/,5X,"VESSEL POSITION :",/,5X,"-----------------",/)')
    write (*, '(5X,"X1  (Northwards) ....... :",F8.3," m")') 10.0 / lam
    write (*, '(5X,"X2  (Eastwards) ........ :",F8.3," m")') -5.25 / lam
    write (*, '(5X,"X3  .................... :",F8.3," m")') 0.0
  else
    write (*, '(A)') ''
    write (*, '(/,5X,"VESSEL POSITION :",/,5X,"-----------------",/)')
    write (*, '(5X,"X1  (Northwards) ....... :",F8.1," m")') 10.0
    write (*, '(5X,"X2  (Eastwards) ........ :",F8.1," m")') -5.25
    write (*, '(5X,"X3  .................... :",F8.1," m")') 0.0
  end if
  write (*, '(5X,"Roll ................... :",F8.1," deg.")') 0.0
  write (*, '(5X,"Pitch .................. :",F8.1," deg.")') 0.0
  write (*, '(5X,"Heading (rel. North).... :",F8.1," deg.",/)') 4.712389 * kdeg
  write (*, '(/,5X,"ATA system has been defined. System is OFF",/)')
  write (*, '(5X,"LINE DATA:",/,5X,"----------")')
  write (*, '(/,5X,"Line   Line charac-  Whinch   Line      ","Fairlead Coordinates",/,5X,' // &
            '"no.    teristic      may be   intact/    ","X(m)     Y(m)",/,5X,' // &
            '"       data no.      run      broken",/)')
  do i = 1, 4
    winch = 'No '
    if (iwirun(i) == 1) winch = 'Yes'
    state = 'Broken'
    if (intact(i) == 1) state = 'Intact'
    if (model) then
      write (*, '(5X,I3,4X,I3,11X,A,6X,A,F9.3,F9.3)') lines(i), lichar(i), winch, state, tpx1(i) / lam, tpx2(i) / lam
    else
      write (*, '(5X,I3,4X,I3,11X,A,6X,A,1X,F8.2,1X,F8.2)') lines(i), lichar(i), winch, state, tpx1(i), tpx2(i)
    end if
  end do
  write (*, '(A)') ''
  write (*, '(5X,"LINE INITIALIZING DATA:",/,5X,"-----------------------")')
  if (model) then
    write (*, '(/,5X,"Line   Dir.    Tension  Horizontal      Anchor coordinates ","  Run length",/,5X,' // &
              '"no     (deg)   (N)      distance (m)    XG(m)    YG(m)     ","  of winch (m)",/)')
  else
    write (*, '(/,5X,"Line   Dir.    Tension  Horizontal      Anchor coordinates ","  Run length",/,5X,' // &
              '"no     (deg)   (kN)     distance (m)    XG(m)    YG(m)     ","  of winch (m)",/)')
  end if
  do i = 1, 4
    mk = '    '
    if (inilin(i) == 1) then
      mk(1) = ' *) '; mk(2) = ' *) '; mk(6) = ' *) '
    else if (inilin(i) == 2) then
      mk(1) = ' *) '; mk(3) = ' *) '; mk(6) = ' *) '
    else if (inilin(i) == 3) then
      mk(4) = ' *) '; mk(5) = ' *) '; mk(6) = ' *) '
    end if
    if (model) then
      write (*, '(4X,I3,2X,F6.1,A,F8.3,A,F8.3,A,F8.3,A,F8.3,A,F6.3,A)') lines(i), dir(i), mk(1), tens(i) / ff, &
        mk(2), xhor(i) / lam, mk(3), x1g(i) / lam, mk(4), x2g(i) / lam, mk(5), xw(i) / lam, mk(6)
    else
      write (*, '(4X,I3,2X,F6.1,A,F8.2,A,F8.2,A,F8.2,A,F8.2,A,F7.2,A)') lines(i), dir(i), mk(1), tens(i) / 1000.0, &
        mk(2), xhor(i), mk(3), x1g(i), mk(4), x2g(i), mk(5), xw(i), mk(6)
    end if
  end do
  write (*, '(/,6X,"*) This parameter is used in initialization")')
  if (model) then
    write (*, '(/,"  Thruster  ATA  Type    Coordinates    Force   Dir.   ","Moment    Capacity",/,10X,' // &
              '"contr.         X(m)   Y(m)     ","(N)   (deg)    (Nm)       (N)",/)')
  else
    write (*, '(/,"  Thruster  ATA  Type    Coordinates    Force   Dir.   ","Moment    Capacity",/,10X,' // &
              '"contr.         X(m)   Y(m)     ","(kN)  (deg)    (kNm)      (kN)",/)')
  end if
  do i = 1, 2
    mom = tf(i) * (tx1(i) * sin(tdr(i)) - tx2(i) * cos(tdr(i)))
    if (model) then
      write (*, '(5X,I4,3X,A1,1X,2A4,F7.3,F7.3,F9.3,F7.1,G13.5,F9.3)') i, ata(i), tname(i)(1:4), tname(i)(5:8), &
        tx1(i) / lam, tx2(i) / lam, tf(i) / ff, tdr(i) * kdeg, mom / fm, tmx(i) / ff
    else
      write (*, '(5X,I4,3X,A1,2X,2A4,F6.1,F7.1,F9.1,F7.1,G13.5,F9.1)') i, ata(i), tname(i)(1:4), tname(i)(5:8), &
        tx1(i), tx2(i), tf(i) / 1000.0, tdr(i) * kdeg, mom / 1000.0, tmx(i) / 1000.0
    end if
  end do
  write (*, '(A)') '=====CHARACTERISTICS====='
  call characteristics()

contains

  subroutine number_block(ic, linpty, npocha, nvl, text)
    integer, intent(in) :: ic, linpty, npocha, nvl
    character(len=*), intent(in) :: text
    write (*, '(/,5X,"DATA FOR LINE CHARACTERISTIC NUMBER. . :",I5,/)') ic
    write (*, '(5X,"Input type . . . . . . . . . . . . . . .:",I5,1X,A)') linpty, text
    write (*, '(5X,"Number of points in the line",/,5X,"characteristic table - horizontally  . .:",I5,/,' // &
              '5X,"                      - vertically . . .:",I5)') npocha, nvl
  end subroutine number_block

  subroutine options(nseg, ibotco, btext, ctext, anbot, tpx3, x3ganc, tmax, fric)
    integer, intent(in) :: nseg, ibotco
    character(len=*), intent(in) :: btext, ctext
    real, intent(in) :: anbot, tpx3, x3ganc, tmax, fric
    write (*, '(5X,"Number of segments . . . . . . . . . . .:",I5,/,' // &
              '5X,"Bottom tangent option. . . . . . . . . .:",I5,1X,A,/,' // &
              '5X,"Current forces included. . . . . . . . .:",A)') nseg, ibotco, btext, ctext
    if (model) then
      write (*, '(5X,"Angle from horizontal to bottom (deg). .:",F7.2,/,' // &
                '5X,"Z-coordinate of fairlead (m) . . . . . .:",F7.3,/,' // &
                '5X,"Z-coordinate of anchor (m) . . . . . . .:",F7.3,/,' // &
                '5X,"Max tension in line charct. table (N). .:",F9.3,/,' // &
                '5X,"Friction coefficient at bottom . . . . .:",F7.2)') anbot, tpx3 / lam, x3ganc / lam, tmax / ff, fric
    else
      write (*, '(5X,"Angle from horizontal to bottom (deg). .:",F7.2,/,' // &
                '5X,"Z-coordinate of fairlead (m) . . . . . .:",F7.2,/,' // &
                '5X,"Z-coordinate of anchor (m) . . . . . . .:",F7.2,/,' // &
                '5X,"Max tension in line charct. table (kN) .:",F9.2,/,' // &
                '5X,"Friction coefficient at bottom . . . . .:",F7.2)') anbot, tpx3, x3ganc, tmax / 1000.0, fric
    end if
  end subroutine options

  subroutine seg_header1()
    if (model) then
      write (*, '(/,5X,"Segment   Segment   Number of    Buoy   Segment","      Breaking",/,' // &
                '5X,"number    type      elements     number length (m)","   load (N)")')
    else
      write (*, '(/,5X,"Segment   Segment   Number of    Buoy   Segment","      Breaking",/,' // &
                '5X,"number    type      elements     number length (m)","   load (kN)")')
    end if
  end subroutine seg_header1

  subroutine seg_row1(i, type, nel, ibuoy, sleng, brk)
    integer, intent(in) :: i, nel, ibuoy
    character(len=*), intent(in) :: type
    real, intent(in) :: sleng, brk
    if (model) then
      write (*, '(5X,I3,7X,A,2X,I3,8X,I3,6X,F8.3,F13.3)') i, type, nel, ibuoy, sleng / lam, brk / ff
    else
      write (*, '(5X,I3,7X,A,2X,I3,8X,I3,6X,F8.2,F13.1)') i, type, nel, ibuoy, sleng, brk / 1000.0
    end if
  end subroutine seg_row1

  subroutine seg_header2()
    if (model) then
      write (*, '(/,5X,"Segment  Diameter  Elastic   Factor of  Unit weight  ","Weight   Drag coeff.",/,' // &
                '5X,"number   (mm)      modulus   elasticity in water     ","in water normal",/,' // &
                '5X,"                    (N/(m)2)           (N/m)   (p/m) ","and air  /longitudinal")')
    else
      write (*, '(/,5X,"Segment  Diameter  Elastic   Factor of  Unit weight  ","Weight   Drag coeff.",/,' // &
                '5X,"number   (m)       modulus   elasticity in water     ","in water normal",/,' // &
                '5X,"                   (kN/(m)2)            (kN/m)       ","and air  /longitudinal")')
    end if
  end subroutine seg_header2

  subroutine seg_row2(i, nea, dia, emod, uwiw, cdn, cdl)
    integer, intent(in) :: i, nea
    real, intent(in) :: dia, emod, uwiw, cdn, cdl
    real :: uw
    uw = uwiw / (lam * lam * rho)
    if (nea == 1) then
      if (model) then
        write (*, '(5X,I3,F12.2,G14.4,F6.2,F9.3,F9.2,F7.3,F7.3,F6.3)') i, dia * 1000.0 / lam, emod / (lam * rho), &
          1.0, uw, 1000.0 * uw / 9.81, 0.87, cdn, cdl
      else
        write (*, '(5X,I3,F12.3,G14.4,F6.2,G15.4,F8.3,F9.3,F6.3)') i, dia, emod / 1000.0, 1.0, uwiw / 1000.0, &
          0.87, cdn, cdl
      end if
    else
      if (model) then
        write (*, '(5X,I3,F12.1,9X,"-",4X,F6.2,F9.3,F9.2,F7.3,F7.3,F6.3)') i, dia * 1000.0 / lam, 1.0, uw, &
          1000.0 * uw / 9.81, 0.87, cdn, cdl
        write (*, '(5X,"Stress(N/(m)2)    Strain")')
      else
        write (*, '(5X,I3,F12.3,9X,"-",4X,F6.2,G15.4,F8.3,F9.3,F6.3)') i, dia, 1.0, uwiw / 1000.0, 0.87, cdn, cdl
        write (*, '(5X,"Stress(kN/(m)2)   Strain")')
      end if
    end if
  end subroutine seg_row2

  subroutine stress_rows()
    integer :: k
    real :: s
    do k = 1, 3
      s = real(k) * 1.0e8
      if (model) then
        s = s / (lam * rho)
      else
        s = s / 1000.0
      end if
      write (*, '(G17.5,G15.5)') s, real(k) * 0.01
    end do
  end subroutine stress_rows

  subroutine characteristics()
    if (model) then
      write (*, '(/,5X,"SCALE     = 1 :",F7.3,/,5X,"Water density :",F5.3," (ton/m**3)",/,5X,A)') &
        lam, rho, '================================='
    end if
    write (*, '(/,/,/,/,9X,"* LINE CHARACTERISTIC DATA *",/,9X,"-----------------------------")')
    call number_block(1, 2, 20, 1, ' (Computed by TALVEX)')
    call options(2, 1, ' (Bottom tangent possible)', 'No ', 0.0, 10.0, 235.5, 7500.0e3, 1.0)
    call seg_header1()
    call seg_row1(1, 'Catenary', 10, 1, 235.5, 7500.0e3)
    call seg_row1(2, 'Rigid   ', 5, 0, 500.0, 6000.0e3)
    call seg_header2()
    call seg_row2(1, 1, 0.0766, 0.1636e12, 973.7, 1.1, 0.2)
    call seg_row2(2, 3, 0.12, 0.2e12, 1500.0, 1.2, 0.3)
    call stress_rows()
    call number_block(2, 3, 20, 1, ' (Computed by TALVEX)')
    call options(1, 0, ' (No bottom tangent)', 'Yes', 5.0, 0.0, 100.0, 6000.0e3, 0.5)
    call seg_header1()
    call seg_row1(1, 'Catenary', 20, 0, 300.0, 5000.0e3)
    call seg_header2()
    call seg_row2(1, 1, 0.1, 0.1e12, 1000.0, 1.0, 0.1)
    do l = 3, 4
      call number_block(l, 1, 3, 1, 'Table is direct input')
      write (*, '(A)') ''
      write (*, '(5X,A)') 'NOTE: Line characteristic data can be printed and '
      write (*, '(5X,A)') 'plotted by module SINGLE LINE COMPUTATION'
      write (*, '(A)') ''
    end do
    write (*, '(/,/,/,/,9X,"* BUOY DATA *",/,9X,"--------------")')
    write (*, '(5X,"Data for buoy number. . . . . . . . . . :",I5,/,/,' // &
              '5X,"Number of points in vert.force table . .:",I5,/,' // &
              '5X,"Type of drag forces. . . . . . . . . . .:",I5,/,/,' // &
              '5X,"Vertical force - vertical postion table")') 1, 2, 1
    if (model) then
      write (*, '(5X,"ZBUOY (m)         FBUOY (N)")')
      write (*, '(5X,G10.4,9X,G10.4)') 0.0, 100.0e3 / ff
      write (*, '(5X,G10.4,9X,G10.4)') 10.0 / lam, 50.0e3 / ff
      write (*, '(/,5X,"Horizontal dragforce coeff. (N/(m/s)2) .:",G10.4,/,' // &
                '5X,"Vertical dragforce coeff. (N/(m/s)2) . .:",G10.4,/)') 1000.0 / (lam * lam * rho), &
                2000.0 / (lam * lam * rho)
    else
      write (*, '(5X,"ZBUOY (m)         FBUOY (kN)")')
      write (*, '(5X,G10.4,9X,G10.4)') 0.0, 100.0
      write (*, '(5X,G10.4,9X,G10.4)') 10.0, 50.0
      write (*, '(/,5X,"Horizontal dragforce coeff.(kN/(m/s)2) .:",G10.4,/,' // &
                '5X,"Vertical dragforce coeff.(kN/(m/s)2) . .:",G10.4,/)') 1.0, 2.0
    end if
  end subroutine characteristics

end program printout_oracle
