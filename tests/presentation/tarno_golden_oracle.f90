! Writes the expected TARNO vessel data file of the synthetic test vessel
! (the one the export tests build) with the record formats of the file:
! arguments "6" or "3" (degrees of freedom), the number of frequencies and
! the output file name.  Directions are turned by 180 degrees, sorted and
! closed at 360; rotations are divided by the wave number at 1000 m (the
! numerical library's Newton iteration in single precision, whose deep-water
! value the closed-form tests check).
program tarno_golden_oracle
  implicit none
  character(len=64) :: arg, name
  character(len=132) :: text
  integer :: n, nf, i, j, k, t, l, d, m, idx(4)
  logical :: six
  real, parameter :: pi = 3.1415927, kdeg = 57.295776
  real :: smass(6,6), mass(6,6), cdmpl(6,6), cdmpq(6), cq(2,6), cl(2,6), cdir(2)
  real :: sdir(5), cwin(5,6), fre(12), cwad(2,5,6), wddc(2,5,6,3), deg(5), amp, ph, kap(12), depth
  complex :: wfm(12,5,6)
  character(len=20) :: row, dirrow, dirlist, tfrow

  call get_command_argument(1, arg)
  six = trim(arg) == '6'
  n = 3
  if (six) n = 6
  call get_command_argument(2, arg)
  read (arg, *) nf
  call get_command_argument(3, name)
  if (six) then
    row = '(I5,9G13.5)'; dirrow = '(I5,7G13.5)'; dirlist = '(I5,9G13.5)'; tfrow = '(I5,9G13.5)'
  else
    row = '(I5,9E13.5)'; dirrow = '(I5,F12.2,5G13.5)'; dirlist = '(I5,5F12.3)'; tfrow = '(I5,E12.5,F12.3)'
  end if
  do i = 1, n
    do j = 1, n
      smass(i,j) = 1.0e6 * real(i) + real(j)
      mass(i,j) = 1.5e6 * real(i) + real(j)
      cdmpl(i,j) = real(10 * i + j)
    end do
    cdmpq(i) = 100.0 * real(i)
  end do
  do k = 1, 2
    cdir(k) = 90.0 * real(k - 1) * pi / 180.0
    do j = 1, n
      cq(k,j) = real(1000 * k + j)
      cl(k,j) = real(2000 * k + j)
    end do
  end do
  do k = 1, 5
    sdir(k) = 90.0 * real(k - 1) * pi / 180.0
    do j = 1, n
      cwin(k,j) = real(10 * k + j)
    end do
  end do
  do t = 1, nf
    fre(t) = 0.1 * real(t)
    do k = 1, 5
      do j = 1, 6
        wfm(t,k,j) = cmplx(real(k), real(j))
      end do
    end do
  end do
  wfm(1,1,1) = (3.0, 4.0)
  fre(1) = 1.0
  wfm(1,1,4) = (0.0, 1.0)
  do t = 1, 2
    do k = 1, 5
      do j = 1, n
        cwad(t,k,j) = real(100 * k + 10 * t + j)
        do l = 1, 3
          wddc(t,k,j,l) = real(k + t + 10 * j + 100 * l)
        end do
      end do
    end do
  end do
  ! Turned directions of the stored 4 (the fifth closes the circle), sorted.
  m = 5
  do k = 1, 4
    deg(k) = sdir(k) * kdeg + 180.0
    if (deg(k) > 359.9) deg(k) = deg(k) - 360.0
    if (abs(deg(k)) < 0.1) deg(k) = 0.0
    idx(k) = k
  end do
  do k = 2, 4
    do l = k, 2, -1
      if (deg(idx(l)) < deg(idx(l - 1))) then
        i = idx(l); idx(l) = idx(l - 1); idx(l - 1) = i
      end if
    end do
  end do

  open (22, file=trim(name), status='replace', form='formatted')
  call title(11000, 'Mass of the test vessel')
  do i = 1, n
    write (22, row) 11100 + i, (smass(i,j), j = 1, n)
  end do
  do i = 1, n
    write (22, row) 11200 + i, (mass(i,j) - smass(i,j), j = 1, n)
  end do
  if (six) then
    text = 'Hydrostatic stiffness'
    write (22, '(I5,2X,A)') 12000, text
    write (22, '(I5,4F15.4)') 12100, 0.0, 0.0
    do i = 1, 3
      write (22, '(I5,9G13.5)') 12100 + i, real(i), real(i + 3), real(i + 6)
    end do
  end if
  call title(20000, 'Current of the test vessel')
  write (22, '(I5,2(5X,I5))') 23100, 2, 2
  do k = 1, 2
    write (22, dirrow) 23100 + k, cdir(k) * kdeg, (cq(k,j), j = 1, n)
  end do
  do k = 1, 2
    write (22, dirrow) 23200 + k, cdir(k) * kdeg, (cl(k,j), j = 1, n)
  end do
  if (six) then
    write (22, '(I5,4F15.4)') 23500, 0.0, 0.0, 0.0
  else
    write (22, '(I5,4F15.4)') 23500, 0.0, 0.0
  end if
  do k = 1, n
    write (22, row) 23500 + k, cdmpq(k)
  end do
  write (22, '(I5,4F15.4)') 23600, 0.0, 0.0, 0.0
  do i = 1, n
    write (22, row) 23600 + i, (cdmpl(i,j), j = 1, n)
  end do
  write (22, '(I5,2(5X,I5))') 24100, m
  do k = 1, m
    d = idx(min(k, 4)); if (k == m) d = idx(1)
    write (22, dirrow) 24100 + k, closed(k), (cwin(d,j), j = 1, n)
  end do
  call title(30000, 'Motions of the test vessel')
  write (22, '(I5,2(5X,I5))') 30100, nf
  do i = 1, nf, 5
    write (22, row) 30100 + (i + 4) / 5, (fre(t), t = i, min(nf, i + 4))
  end do
  write (22, '(I5,2(5X,I5))') 30200, m, 0
  write (22, dirlist) 30201, (closed(k), k = 1, m)
  depth = 1000.0
  write (22, row) 30300, depth
  do t = 1, nf
    kap(t) = wavn(fre(t), depth)
  end do
  do k = 1, m
    d = idx(min(k, 4)); if (k == m) d = idx(1)
    do j = 1, 6
      do t = 1, nf
        amp = sqrt(real(wfm(t,d,j))**2 + aimag(wfm(t,d,j))**2)
        if (j > 3) amp = amp / kap(t)
        ph = atan2(aimag(wfm(t,d,j)), real(wfm(t,d,j))) * kdeg
        write (22, tfrow) 30000 + 1000 * mod(k, 10) + 100 * j + mod(t, 100), amp, ph
      end do
    end do
  end do
  call title(40000, 'Drift of the test vessel')
  if (six) then
    write (22, '(I5,2(5X,I5),1X,A9,1X,F6.1)') 40100, 2, m, 'DAMPCOEFF', 80.0
  else
    write (22, '(I5,2(5X,I5),A12)') 40100, 2, m, '   DAMPCOEFF'
  end if
  write (22, row) 40201, 0.2, 0.4
  write (22, dirlist) 40301, (closed(k), k = 1, m)
  do k = 1, m
    d = idx(min(k, 4)); if (k == m) d = idx(1)
    do t = 1, 2
      write (22, row) 41000 + 100 * mod(k, 10) + t, (cwad(t,d,j), j = 1, n)
    end do
  end do
  do k = 1, m
    d = idx(min(k, 4)); if (k == m) d = idx(1)
    do t = 1, 2
      if (six) then
        write (22, '(I5,18G13.5)') 42000 + 100 * mod(k, 10) + t, ((wddc(t,d,i,j), j = 1, 3), i = 1, 6)
      else
        write (22, row) 42000 + 100 * mod(k, 10) + t, ((wddc(t,d,i,j), j = 1, 3), i = 1, 3)
      end if
    end do
  end do
  close (22)

contains

  real function closed(k)
    integer, intent(in) :: k
    if (k < m) then
      closed = deg(idx(k))
    else
      closed = deg(idx(1)) + 360.0
    end if
  end function

  subroutine title(id, s)
    integer, intent(in) :: id
    character(len=*), intent(in) :: s
    character(len=132) :: full
    full = s
    if (six) then
      write (22, '(I5,2X,A)') id, full
    else
      write (22, '(I5,2X,A)') id, trim(full)
    end if
  end subroutine

  real function wavn(w, h)
    real, intent(in) :: w, h
    real :: k0, k, kh, th, kn
    integer :: it
    wavn = 0.0
    if (w == 0.0) return
    k0 = w * w / 9.81
    wavn = k0
    if (2.0 * pi / k0 / h < 0.3) return
    k = max(k0, abs(w) / sqrt(9.81 * h))
    do it = 1, 10
      kh = k * h
      th = 1.0
      if (kh < 160.0) th = tanh(kh)
      kn = k - (k - k0 / th) / (h * k0 * (1.0 - th * th) / (th * th) + 1.0)
      wavn = kn
      if (abs((kn - k) / k) < 1.0e-4) return
      k = kn
    end do
  end function

end program
